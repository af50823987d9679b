#pragma once
// Plays a recorded game back on a game block with the engine's own rules: the turn's
// chance outcomes come from the record, no bot is asked and nothing is drawn from the
// generator. The redraw list is filled exactly as the live turn filled it, so the game
// screen draws the same pixels.
#include <cstdint>
#include <string>

#include "engine/Rules.h"
#include "replay/Records.h"

// The block as the game's first turn found it: seats, names and the whole board.
void StartPlayBack(const TReplayHeader& header, const TGameRecord& record, TGameData& game);

// One turn; the flags tell who answered what, who was eaten and what was eaten, as in
// the live turn. False, with a reason, when the record does not fit the rules (then the
// block is still safe to draw, but no longer the game that was played).
bool PlayBackTurn(TGameData& game, const TTurnRecord& turn, TTurnFlags& flags, std::string& problem);

// The two halves of PlayBackTurn, for the recorder, which learns the new beans only from
// the first: the moves resolved (returns the number of new beans the rules ask for, and
// whether the record's other outcomes fit), then the record's new beans put down.
int ResolveRecordedTurn(TGameData& game, const TTurnRecord& turn, TTurnFlags& flags, bool& fits);
void DropRecordedBeans(TGameData& game, const TTurnRecord& turn);

// A checksum of the frame's cell words, the board at the end of a game.
std::uint32_t FrameChecksum(const TGameData& game);

// Whether a seat's start record can be played back (a position inside the frame).
bool SeatStartFits(const TSeatStart& seat);

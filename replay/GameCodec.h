#pragma once
// The bytes of a replay's header and of one game, before compression (docs/replay.md).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/Records.h"

// The format replays are written in. Format 2 names each missing answer's kind and writes
// the game in progress turn by turn; format 1 files are still read.
constexpr std::uint16_t ReplayFormatVersion = 2;

std::vector<std::uint8_t> EncodeHeader(const TReplayHeader& header);
// False, with a reason, for bytes that are not a header.
bool DecodeHeader(std::span<const std::uint8_t> bytes, TReplayHeader& header, std::string& problem);

// Games are always written in the newest format; `format` tells the reader which one the
// bytes are in (format 1 marks a missing answer only as late).
std::vector<std::uint8_t> EncodeGame(const TGameRecord& game, int count);
// False, with a reason, for bytes that are not a game of `count` seats. Every cell and
// count is checked, so a decoded game is always safe to play back.
bool DecodeGame(std::span<const std::uint8_t> bytes, int count, TGameRecord& game, std::string& problem,
                int format = ReplayFormatVersion);

// A game in progress is written in pieces: its start (number, seats, frame), then each
// turn as it is played.
std::vector<std::uint8_t> EncodeGameStart(const TGameRecord& game, int count);
bool DecodeGameStart(std::span<const std::uint8_t> bytes, int count, TGameRecord& game, std::string& problem);
std::vector<std::uint8_t> EncodeTurn(const TTurnRecord& turn, int count);
bool DecodeTurn(std::span<const std::uint8_t> bytes, int count, TTurnRecord& turn, std::string& problem);

#pragma once
// One game on screen: the title card and board, every turn drawn, keys and the turn delay.
#include <cstdint>
#include <string_view>

#include "engine/Rules.h"

// The screen of a prepared game g: title card, board, panels and views.
void ShowGameStart(TGameData& game, int g);

// Draws what a turn changed, takes at most one key and waits the turn delay; false when
// "Q" ends the game (then without delay).
bool ShowTurn(TGameData& game, const TTurnFlags& flags, std::int16_t& turnDelay);

// Plays game number g with the block GameData points at (unlocked on entry and on return):
// preparation, up to 500 turns on screen, the screenshot and the log entry.
void PlayGame(int g, std::string_view magic, std::int16_t& turnDelay);

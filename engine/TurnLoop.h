#pragma once
// One complete game: preparation, up to 500 turns, the log entry.
#include <cstdint>
#include <string_view>

// Plays game number g with the block GameData points at (unlocked on entry and on return).
// The magic brackets every bot call; the turn delay survives into later games.
void PlayGame(int g, std::string_view magic, std::int16_t& turnDelay);

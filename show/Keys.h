#pragma once
// The operator's keys during a game.
#include <cstdint>

constexpr std::int16_t DefaultTurnDelay = 100; // milliseconds after each turn

// Applies one key to the turn delay. Returns true for "Q", which ends the current game.
// "0" makes the delay 0, "1".."9" 10..90 ms, "-" 125 ms, "=" 247 ms; other keys do nothing.
bool ApplyGameKey(char key, std::int16_t& turnDelay);

#pragma once
// Screenshots of the show and of every game, for organisers who want a record of a series.
// ARENA_SCREENSHOTS names the folder; without it nothing is saved.
#include <string>

// Saves the current screen as <folder>/<name> when screenshots are asked for.
void SaveShowScreenshot(const std::string& name);

// "game-01.png" .. "game-74.png".
std::string GameScreenshotName(int game);

#pragma once
// The window backend of the display: an SDL window that shows the screen bytes through
// the colour registers, scaled by an integer factor, and delivers typed characters.
#include <cstdint>
#include <functional>
#include <string>

// Opens the window. Returns false and a reason when no real display is reachable.
bool OpenWindow(std::string& reason);
void CloseWindow();
// Shows 640x480 colour indices through a table of 0xRRGGBB colours.
void PresentWindow(const std::uint8_t* bytes, const std::uint32_t* rgb);
// Handles window events for up to waitMs milliseconds (0: only those already waiting),
// with stopAtKey returning early once a key arrived. Keys go to onKey; closing the window
// exits the program.
void PumpWindow(int waitMs, bool stopAtKey, const std::function<void(char)>& onKey);

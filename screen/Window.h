#pragma once
// The window backend of the display: an SDL window that shows the screen bytes through
// the colour registers, scaled by an integer factor, and delivers typed characters.
#include <cstdint>
#include <functional>
#include <string>

#include "screen/Present.h"

// Opens the window. Returns false and a reason when no real display is reachable.
bool OpenWindow(std::string& reason);
void CloseWindow();
// Shows the bands of 640x480 colour indices through a table of 0xRRGGBB colours. The window
// keeps its own copy of what it shows, so that it can show it again after being covered or
// resized. A window smaller than the screen shows the screen shrunk to fit.
void PresentWindow(const std::uint8_t* pixels, const std::uint32_t* rgb, const TPresentBand* bands, int count);
// Handles window events for up to waitMs milliseconds (0: only those already waiting),
// with stopAtKey returning early once a key arrived. Keys go to onKey; F12 runs the
// screenshot action; closing the window exits the program.
void PumpWindow(int waitMs, bool stopAtKey, const std::function<void(char)>& onKey);
// Whether the cursor and page keys arrive as keys (the codes of Display.h); default off.
void SetCursorKeys(bool use);
// The window's title, also for a window opened later.
void SetWindowTitle(const std::string& title);
// What F12 in the window does; nullptr: nothing.
void SetScreenshotKeyAction(std::function<void()> action);

// ---- Test seam -------------------------------------------------------------------------
// Resizes the window and waits for the window system, then shows the frame again.
void ResizeWindow(int width, int height);
// The window's size and the colour (0xRRGGBB) it shows at a position, 0 outside.
void WindowSize(int& width, int& height);
std::uint32_t WindowPixel(int x, int y);

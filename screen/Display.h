#pragma once
// The display platform: a 640x480 screen of colour indices, 256 colour registers of
// 6 bits per component, the keyboard and the clock. This layer is the only code that
// talks to the window system, the terminal and the system clock.
//
// Environment:
//   ARENA_DISPLAY=headless  keeps the screen in memory only, no window.
//   ARENA_DISPLAY=window    insists on a window; the program stops when none can be opened.
//   (unset)                 a window when a display is reachable, otherwise headless.
//   ARENA_CLOCK=virtual     Delay advances a virtual clock instead of sleeping.
//
// Keys come from the window (text input; Return 13, Escape 27, Backspace 8) and from
// standard input: a terminal is switched to raw mode without echo while the screen is open
// and the program is in the terminal's foreground (a background job leaves the terminal
// alone and runs on), a pipe gives each byte as one key. Function and cursor keys give nothing.
// F12 in the window saves a screenshot into the working directory.
//
// Closing the window ends the program with status 0. SIGINT, SIGTERM, SIGHUP and SIGQUIT,
// and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), restore the terminal and end the
// program by the signal; Ctrl-Z restores it and stops. The handlers are installed when
// the screen opens, and only for signals whose handling is still the default: a module that
// installs its own SIGTERM handler later (the sound module does, once music plays) keeps it,
// and its handler ends the program through exit, which closes the screen as below.
// The screen is closed by CloseScreen or, at the latest, when the program exits.
#include <cstdint>
#include <functional>
#include <string>

#include "screen/Frame.h"

void OpenScreen();
void CloseScreen();
// Pixels outside the screen are not drawn.
void PutPixel(int x, int y, int colour);
// 8-bit components; each register keeps 6 bits (value >> 2). Indices outside 0..255 are ignored.
void SetColour(int index, int r, int g, int b);
bool KeyPressed();
// The next key, removed from the queue. Waits for one when none is waiting; returns 0 when
// no key can ever come (headless with standard input at its end).
char ReadKey();
void Delay(int ms);
// Cursor and page keys from the window, for a program that asks for them with
// UseCursorKeys (arena does not: to it they give nothing, as on the console).
enum : unsigned char {
    KeyUp = 0x80,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyPageUp,
    KeyPageDown,
    KeyHome,
    KeyEnd,
};
void UseCursorKeys(bool use);
// The window's title (default "arena"); nothing without a window.
void SetScreenTitle(const std::string& title);
// Writes the screen as it looks now (colours through the registers) as an RGB PNG.
bool SaveScreenshot(const std::string& path);
// Saves arena-NNNN.png in the working directory, with the first number not yet taken.
void SaveNumberedScreenshot();

// ---- Test seam -------------------------------------------------------------------------

struct TColourRegister {
    std::uint8_t R, G, B; // 6 bits each
};

bool ScreenIsOpen();
bool ScreenIsWindow();
// The screen bytes, row-major, 640 per row.
const std::uint8_t* ScreenBytes();
TColourRegister ColourRegister(int index);
// Puts a key at the end of the key queue as if it had been typed.
void PushKey(char key);
// Milliseconds the clock has advanced since the program started (virtual or real).
std::int64_t ClockMs();
// Called with every Delay's argument before the clock advances; nullptr removes it.
void SetDelayHook(std::function<void(int ms)> hook);
// Whether keys are read from standard input (default true); set before OpenScreen.
void UseStandardInputKeys(bool use);
// The registers expanded to 8-bit components, 0xRRGGBB, as the screen shows them.
const std::uint32_t* ScreenRgb();
// Shows the whole screen in the window now, changed or not (no-op headless).
void PresentScreen();

#include "screen/Display.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <thread>

#include "player/Console.h"
#include "screen/Frame.h"
#include "screen/Present.h"
#include "screen/TerminalKeys.h"
#include "screen/Window.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

TColourRegister Registers[256];

bool Open = false;
bool Window = false;
bool AtExitRegistered = false;
bool StandardInputKeys = true;
bool VirtualClock = false;
std::int64_t VirtualMs = 0;
const SteadyClock::time_point Start = SteadyClock::now();
std::deque<char> Keys;
std::function<void(int)> DelayHook;

std::uint8_t Expand(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

void SetRegister(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Registers[index] = {r, g, b};
    SetFrameColour(index, (std::uint32_t(Expand(r)) << 16) | (std::uint32_t(Expand(g)) << 8) | Expand(b));
}

// The first 16 registers of the display's default palette; register 0 is black.
void ResetRegisters()
{
    static const std::uint8_t Ega[16][3] = {
        {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 256; ++i)
        if (i < 16) SetRegister(i, Ega[i][0], Ega[i][1], Ega[i][2]);
        else SetRegister(i, 0, 0, 0);
}

void AddKey(char c) { Keys.push_back(c); }

// Collects the keys waiting now from the window and from standard input.
void CollectKeys()
{
    if (Window) PumpWindow(0, false, AddKey);
    ReadTerminalKeys(AddKey);
}

// The process that opened the screen. A child forked later (the sound module forks) that
// ends through exit must not close the parent's window or terminal.
pid_t Opener = 0;

void CloseAtExit()
{
    if (getpid() == Opener) CloseScreen();
}

} // namespace

void OpenScreen()
{
    if (Open) return;
    std::memset(FramePixels, 0, sizeof FramePixels);
    ResetRegisters();
    Keys.clear();

    const char* clock = std::getenv("ARENA_CLOCK");
    VirtualClock = clock && std::string_view(clock) == "virtual";

    const char* mode = std::getenv("ARENA_DISPLAY");
    std::string_view want = mode ? mode : "";
    Window = false;
    if (want != "headless") {
        std::string reason;
        Window = OpenWindow(reason);
        if (!Window && want == "window") {
            std::fprintf(stderr, "arena: cannot open a window: %s\n", reason.c_str());
            std::exit(1);
        }
        if (!Window) std::fprintf(stderr, "arena: no window (%s), running headless\n", reason.c_str());
    }
    if (Window) {
        SetPresentTarget(PresentWindow);
        SetScreenshotKeyAction(SaveNumberedScreenshot);
    }

    SetConsoleIsTerminal(isatty(STDOUT_FILENO) == 1);
    if (StandardInputKeys) StartTerminalKeys();
    InstallTerminationHandlers();
    Opener = getpid();
    if (!AtExitRegistered) {
        std::atexit(CloseAtExit);
        AtExitRegistered = true;
    }
    Open = true;
    PresentNow();
}

void CloseScreen()
{
    // An X error while the window is torn down ends the program through exit, whose
    // handlers would close the screen again in the middle of its own closing.
    static bool closing = false;
    if (!Open || closing) return;
    closing = true;
    PresentNow();
    SetPresentTarget(nullptr);
    if (Window) CloseWindow();
    Window = false;
    StopTerminalKeys();
    Open = false;
    closing = false;
}

void PutPixel(int x, int y, int colour)
{
    if (static_cast<unsigned>(x) >= unsigned(ScreenWidth) || static_cast<unsigned>(y) >= unsigned(ScreenHeight)) return;
    SetFramePixel(x, y, static_cast<std::uint8_t>(colour));
}

void SetColour(int index, int r, int g, int b)
{
    if (index < 0 || index > 255) return;
    SetRegister(index, static_cast<std::uint8_t>((r & 255) >> 2), static_cast<std::uint8_t>((g & 255) >> 2),
                static_cast<std::uint8_t>((b & 255) >> 2));
}

bool KeyPressed()
{
    PresentIfDue();
    CollectKeys();
    return !Keys.empty();
}

char ReadKey()
{
    PresentNow();
    CollectKeys();
    while (Keys.empty()) {
        if (!Window && !TerminalKeysLive()) return 0;
        if (Window) PumpWindow(TerminalKeysLive() ? 10 : 100, true, AddKey);
        else WaitTerminalKeys(100);
        ReadTerminalKeys(AddKey);
    }
    char c = Keys.front();
    Keys.pop_front();
    return c;
}

void Delay(int ms)
{
    if (DelayHook) DelayHook(ms);
    // The deadline is set before anything is presented: presenting takes its time out of
    // the delay, never adds to it.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    PresentIfDue();
    if (ms <= 0) return;
    if (VirtualClock) {
        VirtualMs += ms;
        return;
    }
    if (!Window) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    // Keep the window responsive while sleeping, and show a change that had to wait for
    // its refresh as soon as that comes.
    for (auto now = SteadyClock::now(); now < deadline; now = SteadyClock::now()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        const std::int64_t dueUs = PresentDueInUs();
        if (dueUs >= 0 && dueUs / 1000 < left) left = dueUs / 1000;
        PumpWindow(static_cast<int>(left < 1 ? 1 : left), false, AddKey);
        PresentIfDue();
    }
}

bool ScreenIsOpen() { return Open; }
bool ScreenIsWindow() { return Window; }
const std::uint8_t* ScreenBytes() { return FramePixels; }
TColourRegister ColourRegister(int index) { return Registers[index & 255]; }
void PushKey(char key) { Keys.push_back(key); }

std::int64_t ClockMs()
{
    if (VirtualClock) return VirtualMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - Start).count();
}

void SetDelayHook(std::function<void(int)> hook) { DelayHook = std::move(hook); }
void UseStandardInputKeys(bool use) { StandardInputKeys = use; }
void UseCursorKeys(bool use) { SetCursorKeys(use); }
void SetScreenTitle(const std::string& title) { SetWindowTitle(title); }
void PresentScreen()
{
    MarkFrameChanged();
    PresentNow();
}
const std::uint32_t* ScreenRgb() { return FrameRgb; }

#pragma once
// The present path: when, and which part of, the screen reaches the window. The screen is
// presented only when it changed since the last present, and at most once per display
// refresh; a change that comes sooner waits for the next chance (a key poll, a delay, a wait
// for a key), so a fast turn loop is never held back by the window.
#include <cstdint>
#include <functional>

// Rows Top..Bottom-1, columns Left..Right-1 of the screen.
struct TPresentBand {
    int Top, Bottom, Left, Right;
};

constexpr std::int64_t RefreshIntervalUs = 16667; // about 60 presents per second

// Receives the screen's colour indices, the register colours (0xRRGGBB) and the bands
// that changed since the last present.
using TPresentTarget =
    std::function<void(const std::uint8_t* pixels, const std::uint32_t* rgb, const TPresentBand* bands, int count)>;

// Where presents go: the window while it is open, or a test's recorder; nullptr: nowhere.
void SetPresentTarget(TPresentTarget target);
// Presents what changed, once a refresh interval has passed since the last present.
void PresentIfDue();
// Presents what changed, now.
void PresentNow();
// Microseconds until a waiting change may be presented: 0 when due now, -1 when nothing waits.
std::int64_t PresentDueInUs();
// The clock presents are timed by, in microseconds; nullptr restores the system's steady clock.
void SetPresentClock(std::function<std::int64_t()> nowUs);

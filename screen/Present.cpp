/*
 * Gathers the changed rows of the frame into bands and hands them to the target. PresentIfDue
 * holds back until RefreshIntervalUs has passed, PresentNow does not, and PresentDueInUs tells a
 * waiting caller how long is left.
 */
#include "screen/Present.h"

#include <chrono>
#include <limits>
#include <vector>

#include "screen/Frame.h"

namespace {

TPresentTarget Target;
std::function<std::int64_t()> Clock;
// Far enough back for the first change to be due at once; half the minimum keeps now -
// LastPresentUs from overflowing.
std::int64_t LastPresentUs = std::numeric_limits<std::int64_t>::min() / 2;

// Changed rows closer than this are sent as one band: fewer, larger requests to the window.
constexpr int BandGap = 4;

std::int64_t NowUs()
{
    if (Clock) return Clock();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Present(std::int64_t now)
{
    static std::vector<TPresentBand> bands;
    bands.clear();
    for (int y = 0; y < ScreenHeight; ++y) {
        if (ChangedLeft[y] > ChangedRight[y]) continue;
        // Bottom is exclusive: after a band of rows 0..9 (Bottom 10), row 13 joins it and row 14
        // starts a new one.
        if (!bands.empty() && y - bands.back().Bottom < BandGap) {
            TPresentBand& b = bands.back();
            b.Bottom = y + 1;
            if (ChangedLeft[y] < b.Left) b.Left = ChangedLeft[y];
            if (ChangedRight[y] + 1 > b.Right) b.Right = ChangedRight[y] + 1;
        } else {
            bands.push_back({y, y + 1, ChangedLeft[y], ChangedRight[y] + 1});
        }
    }
    // The bands already hold the extents, so the record can be cleared before the target runs.
    ForgetFrameChanges();
    LastPresentUs = now;
    Target(FramePixels, FrameRgb, bands.data(), int(bands.size()));
}

} // namespace

void SetPresentTarget(TPresentTarget target)
{
    Target = std::move(target);
    MarkFrameChanged(); // a new target has seen nothing yet
}

void PresentIfDue()
{
    if (!Target || !FrameChanged) return;
    const std::int64_t now = NowUs();
    if (now - LastPresentUs >= RefreshIntervalUs) Present(now);
}

void PresentNow()
{
    if (Target && FrameChanged) Present(NowUs());
}

std::int64_t PresentDueInUs()
{
    if (!Target || !FrameChanged) return -1;
    const std::int64_t left = LastPresentUs + RefreshIntervalUs - NowUs();
    return left > 0 ? left : 0;
}

void SetPresentClock(std::function<std::int64_t()> nowUs) { Clock = std::move(nowUs); }

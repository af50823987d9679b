// The window under a real X server (window_sizes.sh starts one): the screen fills the window
// at the largest integer factor that fits, or shrunk when the window is smaller than the
// screen, and a partial present lands in the same place as a whole one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "screen/Display.h"
#include "screen/Present.h"
#include "screen/Window.h"

namespace {

constexpr std::uint32_t Red = 0xFF0000, Blue = 0x0000FF, Black = 0;

// Colour 1 everywhere, colour 2 in the top-left quarter.
void DrawQuarters()
{
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, x < 320 && y < 240 ? 2 : 1);
}

} // namespace

TEST(WindowTest, ShowsTheScreenInWindowsOfEverySize)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    setenv("ARENA_DISPLAY", "window", 1);
    setenv("ARENA_CLOCK", "virtual", 1);
    UseStandardInputKeys(false);
    OpenScreen();
    ASSERT_TRUE(ScreenIsWindow());
    SetColour(1, 255, 0, 0);
    SetColour(2, 0, 0, 255);

    const std::pair<int, int> sizes[] = {{640, 480}, {1280, 960}, {1400, 1000}, {1920, 1440}, {2560, 1920},
                                         {3200, 2400}, {639, 479}, {320, 240}, {200, 400}, {700, 100}, {1, 1}};
    for (auto [width, height] : sizes) {
        DrawQuarters();
        ResizeWindow(width, height);
        int w = 0, h = 0;
        WindowSize(w, h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        PresentScreen();
        // Where the screen lands: centred at the largest integer factor, or shrunk to fit.
        const int s = std::min(w / ScreenWidth, h / ScreenHeight);
        int areaW = s * ScreenWidth, areaH = s * ScreenHeight;
        if (s == 0) {
            areaW = std::min(w, h * ScreenWidth / ScreenHeight);
            areaH = areaW * ScreenHeight / ScreenWidth;
        }
        const int left = (w - areaW) / 2, top = (h - areaH) / 2;
        const std::string what = std::to_string(w) + "x" + std::to_string(h);
        if (areaW >= 4 && areaH >= 4) {
            EXPECT_EQ(WindowPixel(left + areaW / 4, top + areaH / 4), Blue) << what;
            EXPECT_EQ(WindowPixel(left + areaW * 3 / 4, top + areaH * 3 / 4), Red) << what;
        }
        if (left > 0) {
            EXPECT_EQ(WindowPixel(0, h / 2), Black) << what;
        }
        if (top > 0) {
            EXPECT_EQ(WindowPixel(w / 2, 0), Black) << what;
        }

        // A change in the bottom-right corner alone: only that part is sent.
        for (int y = 400; y < ScreenHeight; ++y)
            for (int x = 560; x < ScreenWidth; ++x) PutPixel(x, y, 2);
        PresentNow();
        if (areaW >= 8 && areaH >= 8) {
            EXPECT_EQ(WindowPixel(left + areaW - 1, top + areaH - 1), Blue) << what;
            EXPECT_EQ(WindowPixel(left + areaW * 3 / 4, top + areaH * 3 / 4), Red) << what;
        }
    }
    CloseScreen();
}

/*
 * Gives each screen test a fresh headless screen and builds its pictures in memory. SetUp and
 * TearDown bracket a test, so state left in the display globals does not reach the next one. The
 * picture builders stack: the full font sheet is a spec handed to the sheet painter, which draws
 * over a solid picture and can report where its marks landed.
 */
#include "tests/screen/ScreenFixture.h"

#include <cstdlib>

void ScreenTest::SetUp()
{
    // Screen tests never show a window nor sleep, whatever the environment says.
    setenv("ARENA_DISPLAY", "headless", 1);
    setenv("ARENA_CLOCK", "virtual", 1);
    UseStandardInputKeys(false);
    OpenScreen();
    SetDelayHook(nullptr);
    while (KeyPressed()) ReadKey();
    FreePicture(Background);
    Font = TFont{};
    // BeginBatch is called just for its fresh start; with Batching off again, a test begins
    // outside a batch.
    BeginBatch();
    Batching = false;
}

void ScreenTest::TearDown()
{
    // Tests set hooks that capture their locals by reference, and those are gone by now, so the
    // hook is dropped before anything else runs.
    SetDelayHook(nullptr);
    CloseScreen();
}

TPicture MakePicture(int width, int height, int first, int transparent, const std::vector<std::uint8_t>& values)
{
    TPicture p;
    p.Width = width;
    p.Height = height;
    p.ColourCount = 5;
    p.FirstColour = first;
    p.Transparent = std::int16_t(transparent);
    // The caller must pass width * height values, row by row; the size is not checked here.
    p.Pixels = values;
    p.Palette.assign(768, 0);
    return p;
}

TPicture SolidPicture(int width, int height, int first, int transparent, std::uint8_t value)
{
    return MakePicture(width, height, first, transparent, std::vector<std::uint8_t>(std::size_t(width) * height, value));
}

TPicture MakeFontPicture(const TFontSheetSpec& spec, TFontSheetLayout* layout)
{
    TPicture p = SolidPicture(640, 480, 250, -1, 250);
    auto set = [&](int x, int y, int v) { p.Pixels[y * 640 + x] = std::uint8_t(v); };
    TFontSheetLayout l;
    for (std::size_t line = 0; line < spec.Widths.size(); ++line) {
        const int hint = 2 + int(line) * 40; // first row with ink: one pixel near the right end
        const int marks = hint + 1;
        const int barTop = hint + 6;
        const int barBottom = barTop + 12; // first row after the bar
        const int baseline = barTop + 8;
        set(639, hint, 251);
        for (int y = barTop; y < barBottom; ++y) set(1, y, 254);       // the bar
        for (int y = barTop; y <= baseline; ++y) set(2, y, 254);       // baseline column ink
        if (line == 0) {
            set(0, barTop, 254);     // the first ink pixel of the sheet
            set(3, barTop + 1, 254); // ends the marker row so that column 2 marks baselines
        }
        std::vector<std::pair<int, int>> glyphs;
        int left = 10;
        // Three blank columns part the glyphs: widths 3 and 4 fill columns 10 to 12 and 16 to 19.
        for (int w : spec.Widths[line]) {
            const int right = left + w - 1;
            for (int x = left; x <= right; ++x) {
                set(x, marks, 251);
                for (int y = baseline - 5; y <= baseline; ++y) set(x, y, 254);
            }
            set(left, baseline - 5, 252);
            glyphs.push_back({left, right});
            left = right + 4;
        }
        l.BarTop.push_back(barTop);
        l.Baseline.push_back(baseline);
        l.Glyphs.push_back(glyphs);
    }
    if (layout) *layout = l;
    return p;
}

TPicture FullFontPicture()
{
    TFontSheetSpec spec;
    for (int count : {20, 20, 20, 18}) {
        std::vector<int> widths;
        for (int i = 0; i < count; ++i) widths.push_back(3 + i % 7);
        spec.Widths.push_back(widths);
    }
    return MakeFontPicture(spec);
}

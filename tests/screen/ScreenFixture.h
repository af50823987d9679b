#pragma once
// Shared helpers of the screen tests: an open headless screen on the virtual clock,
// hand-built PCX files and pictures, and a font picture with known layout marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "tests/common/PcxBytes.h"

// Opens the screen without reading keys from standard input and clears the shared state
// the screen routines keep: pictures, batch, font, delay hook and waiting keys.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

inline int Pixel(int x, int y) { return ScreenBytes()[y * ScreenWidth + x]; }

// A picture record built in memory: values[row * width + column] are stored values.
TPicture MakePicture(int width, int height, int first, int transparent, const std::vector<std::uint8_t>& values);
// A width x height picture of one stored value.
TPicture SolidPicture(int width, int height, int first, int transparent, std::uint8_t value);

// A 640x480 font picture loaded at 250 with background value 250: one glyph line per entry
// of widths, each glyph that wide, filled with shade 4 (value 254) in rows Baseline-5..Baseline
// except its top-left pixel, which has shade 2.
struct TFontSheetSpec {
    std::vector<std::vector<int>> Widths;
};
struct TFontSheetLayout {
    std::vector<int> BarTop;   // first bar row of each line
    std::vector<int> Baseline; // expected baseline of each line
    std::vector<std::vector<std::pair<int, int>>> Glyphs; // (Left, Right) of each glyph
};
TPicture MakeFontPicture(const TFontSheetSpec& spec, TFontSheetLayout* layout = nullptr);
// 20, 20, 20 and 18 glyphs of widths 3..9: every character of the list.
TPicture FullFontPicture();

// The font picture read by its own layout marks: bars in the marker column, the baseline
// column, and the dashes above each line that give every glyph's columns.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/tools/gamefiles/GameFiles.h"

namespace {

constexpr int Width = 640, Height = 480;
const std::string Characters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !-():;,./?'\"=+_";

struct TGlyph {
    int Left, Right, Top, Bottom, Baseline;
};

class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gamefiles::LoadPcx("pcx/inoutro/font_x.pcx", picture), pcxscale::TReadStatus::Ok);
        ASSERT_EQ(picture.Pixels.size(), static_cast<size_t>(Width * Height));
        Build();
    }

    bool Ink(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
        return picture.Pixels[y * Width + x] != picture.Pixels[0];
    }

    bool RowHasInk(int y, int from = 0, int to = Width - 1) const {
        for (int x = from; x <= to; ++x) if (Ink(x, y)) return true;
        return false;
    }

    // Reads the marks with a gap of 1, as the game does when it loads the font.
    void Build() {
        int x0 = -1, y0 = -1;
        for (int x = 0; x < Width && x0 < 0; ++x)
            for (int y = 0; y < Height; ++y)
                if (Ink(x, y)) { x0 = x; y0 = y; break; }
        ASSERT_GE(x0, 0);
        const int marker = x0 + 1;
        int xe = x0 + 1;
        while (xe < Width && Ink(xe, y0 + 1)) ++xe;
        const int baselineColumn = xe - 2;
        int y = 0;
        while (y < Height) {
            int markRow = -1;
            while (y < Height && !Ink(marker, y)) {
                if (markRow < 0 && RowHasInk(y)) markRow = y + 1;
                ++y;
            }
            if (y >= Height) break;
            const int top = y - 1;
            int baseline = -1;
            y += 1;
            while (y < Height && Ink(marker, y)) {
                if (baseline < 0 && !Ink(baselineColumn, y)) baseline = y - 1;
                ++y;
            }
            const int bottom = y;
            if (baseline < 0) baseline = bottom - 1;
            y = bottom + 1;
            lineCount++;
            ASSERT_GE(markRow, 0) << "line " << lineCount << " has no glyph marks";
            EXPECT_LT(markRow, top - 1) << "marks of line " << lineCount << " reach into its glyph rows";
            int count = 0;
            for (int x = 0; x < Width; ++x) {
                if (!Ink(x, markRow)) continue;
                const int left = x;
                while (x + 1 < Width && Ink(x + 1, markRow)) ++x;
                glyphs.push_back({left, x, top, bottom, baseline});
                ++count;
            }
            EXPECT_LE(count, 20) << "line " << lineCount;
        }
    }

    const TGlyph& Of(char c) const { return glyphs.at(Characters.find(c)); }

    // Ink rows of a glyph relative to its baseline: {highest, lowest}, or {1, 0} when blank.
    std::pair<int, int> InkRows(char c) const {
        const TGlyph& g = Of(c);
        int high = 1, low = 0;
        for (int y = g.Top; y <= g.Bottom; ++y) {
            if (!RowHasInk(y, g.Left, g.Right)) continue;
            if (high > low) high = y - g.Baseline;
            low = y - g.Baseline;
        }
        return {high, low};
    }

    int WidthOf(char c) const { return Of(c).Right - Of(c).Left + 1; }

    pcxscale::TPcxFile picture;
    int lineCount = 0;
    std::vector<TGlyph> glyphs;
};

}  // namespace

TEST_F(FontLayout, AllCharactersHaveGlyphsInFewLines) {
    EXPECT_LE(lineCount, 10);
    EXPECT_EQ(glyphs.size(), Characters.size());
}

TEST_F(FontLayout, GlyphBoxesHoldOnlyTheirOwnInk) {
    ASSERT_EQ(glyphs.size(), Characters.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TGlyph& g = glyphs[i];
        SCOPED_TRACE(std::string("glyph ") + Characters[i]);
        // The box drawn is Left-1..Right+1 by Top..Bottom, and its outline test reads one
        // pixel further: all of that beyond the glyph itself must be background.
        for (int y = g.Top - 1; y <= g.Bottom + 1; ++y) {
            EXPECT_FALSE(Ink(g.Left - 2, y) || Ink(g.Left - 1, y) || Ink(g.Right + 1, y) || Ink(g.Right + 2, y))
                << "row " << y;
        }
        EXPECT_FALSE(RowHasInk(g.Top - 1, g.Left, g.Right));
        EXPECT_FALSE(RowHasInk(g.Bottom + 1, g.Left, g.Right));
    }
}

TEST_F(FontLayout, SizedForPanelsAndNames) {
    ASSERT_EQ(glyphs.size(), Characters.size());
    for (const TGlyph& g : glyphs) {
        EXPECT_LE(g.Baseline - g.Top, 18);   // a name on baseline 18 stays on the screen
        EXPECT_LE(g.Bottom - g.Baseline, 5); // and one on baseline 474 too
    }
    const int capital = -InkRows('H').first + 1;
    EXPECT_GE(capital, 11);
    EXPECT_LE(capital, 16);
    auto textWidth = [&](const std::string& text) {
        int w = 0;
        for (char c : text) w += Of(c).Right - Of(c).Left + 2;
        return w;
    };
    EXPECT_GT(textWidth("The Brambloq"), 80);
    EXPECT_LT(textWidth("The Brambloq"), 170);
    EXPECT_LT(textWidth("-12345"), 90);
}

TEST_F(FontLayout, GlyphsComeInListOrder) {
    ASSERT_EQ(glyphs.size(), Characters.size());
    EXPECT_EQ(InkRows(' ').first, 1);                 // the space is blank
    EXPECT_LT(WidthOf('i'), WidthOf('m'));
    EXPECT_LT(WidthOf('I'), WidthOf('W'));
    EXPECT_LT(WidthOf('.'), WidthOf('0'));
    for (char d = '1'; d <= '9'; ++d) EXPECT_NEAR(WidthOf(d), WidthOf('0'), 2) << d;
    EXPECT_GT(InkRows('g').second, 0);                // descenders go below the baseline
    EXPECT_GT(InkRows('_').second, 0);
    EXPECT_LE(InkRows('a').second, 0);
    EXPECT_LT(InkRows('-').second, -2);               // the dash floats above the baseline
    EXPECT_LT(InkRows('\'').second, -6);
    EXPECT_LT(InkRows('"').second, -6);
    EXPECT_GE(InkRows('.').first, -3);                // the full stop sits on the baseline
    EXPECT_LT(InkRows('(').first, InkRows('a').first);
    EXPECT_GT(InkRows('(').second, 0);
}

TEST_F(FontLayout, LettersAreWhiteOnTheirOwnShades) {
    // Shade 0 is full ink and is drawn from palette entry 0; shade 4 is the outline.
    EXPECT_EQ(picture.PaletteBlock[1], 255);
    EXPECT_EQ(picture.PaletteBlock[1 + 3 * 4], 0);
    EXPECT_EQ(picture.Pixels[0], 4);
}

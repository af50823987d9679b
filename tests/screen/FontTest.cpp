// The font: layout marks read from a picture with known marks, glyph edges and widths,
// shades and outlines, and pictures that break the conventions.
#include "tests/screen/ScreenFixture.h"

using FontTest = ScreenTest;

TEST_F(FontTest, ReadsLinesBaselinesAndGlyphEdgesFromTheMarks)
{
    TFontSheetLayout layout;
    TPicture sheet = MakeFontPicture({{{5, 7, 3}, {4}}}, &layout);
    TFont font;
    BuildFont(sheet, 1, font);
    ASSERT_EQ(font.LineCount, 2);
    for (int l = 1; l <= 2; ++l) {
        SCOPED_TRACE(l);
        // Lines and glyphs in the font count from 1, the layout's vectors from 0, hence the l - 1
        // and g - 1.
        const TFontLine& line = font.Lines[l];
        EXPECT_EQ(line.Top, layout.BarTop[l - 1] - 1);
        EXPECT_EQ(line.Bottom, layout.BarTop[l - 1] + 12);
        EXPECT_EQ(line.Baseline, layout.Baseline[l - 1]);
        // The hint pixel sits at the right end of the row above the marks.
        EXPECT_EQ(line.MarkRow, layout.BarTop[l - 1] - 5);
        // This must stop the test on a wrong count, because the loop below uses GlyphCount to
        // index the layout's vector.
        ASSERT_EQ(line.GlyphCount, int(layout.Glyphs[l - 1].size()));
        for (int g = 1; g <= line.GlyphCount; ++g) {
            EXPECT_EQ(line.Glyphs[g].Left, layout.Glyphs[l - 1][g - 1].first);
            EXPECT_EQ(line.Glyphs[g].Right, layout.Glyphs[l - 1][g - 1].second);
        }
    }
    EXPECT_EQ(font.Map['A'].Line, 1);
    EXPECT_EQ(font.Map['C'].Index, 3);
    EXPECT_EQ(font.Map['D'].Line, 2);
    EXPECT_EQ(font.Map['E'].Line, 0) << "beyond the glyphs found: no glyph";
}

TEST_F(FontTest, CharactersFollowTheGlyphsLineByLine)
{
    ASSERT_EQ(FontCharacters.size(), 78u);
    TFont font;
    BuildFont(FullFontPicture(), 1, font);
    ASSERT_EQ(font.LineCount, 4);
    const std::pair<char, TGlyphRef> cases[] = {
        {'A', {1, 1}}, {'T', {1, 20}}, {'U', {2, 1}}, {'Z', {2, 6}}, {'a', {2, 7}}, {'n', {2, 20}},
        {'o', {3, 1}}, {'z', {3, 12}}, {'0', {3, 13}}, {'7', {3, 20}}, {'8', {4, 1}}, {'9', {4, 2}},
        {' ', {4, 3}}, {'\'', {4, 14}}, {'"', {4, 15}}, {'_', {4, 18}}, {'@', {0, 0}}, {'\0', {0, 0}},
    };
    for (const auto& [ch, ref] : cases) {
        EXPECT_EQ(font.Map[static_cast<unsigned char>(ch)].Line, ref.Line) << ch;
        EXPECT_EQ(font.Map[static_cast<unsigned char>(ch)].Index, ref.Index) << ch;
    }
}

TEST_F(FontTest, WidthsAndGlyphPlacement)
{
    TFontSheetLayout layout;
    TFont font;
    BuildFont(MakeFontPicture({{{5, 7}}}, &layout), 1, font);
    EXPECT_EQ(TextWidth("", font), 0);
    // 5 + 7 columns of ink and one more column for each glyph.
    EXPECT_EQ(TextWidth("AB", font), 14);
    EXPECT_EQ(TextWidth("A@B~", font), 14) << "characters without a glyph take no width";

    BeginBatch();
    DrawTextIn(100, 200, "", font, 81, false);
    EXPECT_EQ(QueuedPixelCount(), 0);
    // Colours are the base 81 plus the shade: the outline (shade 0) is 81, shade 2 is 83 and full
    // ink (shade 4) is 85. The pixels are looked at only after the batch is flushed.
    DrawTextIn(100, 200, "AB", font, 81, false);
    FlushBatch();
    // Glyph ink spans rows baseline-5..baseline; the shade-2 pixel is each glyph's top-left.
    EXPECT_EQ(Pixel(100, 195), 83);
    EXPECT_EQ(Pixel(106, 195), 83) << "second glyph starts at x + 6";
    EXPECT_EQ(Pixel(104, 200), 85);
    EXPECT_EQ(Pixel(112, 200), 85);
    EXPECT_EQ(Pixel(99, 200), 81) << "outline left of the first glyph";
    EXPECT_EQ(Pixel(113, 200), 81) << "outline right of the last glyph";
    EXPECT_EQ(Pixel(102, 201), 81) << "outline below";
    EXPECT_EQ(Pixel(98, 200), 0) << "nothing beyond the outline";
    EXPECT_EQ(Pixel(100, 193), 0);
}

TEST_F(FontTest, InvertedShades)
{
    TFont font;
    BuildFont(MakeFontPicture({{{5}}}), 1, font);
    BeginBatch();
    // Inverting gives 81 + 4 - shade, so ink and outline swap to 81 and 85. Shade 2 is the middle
    // and stays 83 either way.
    DrawTextIn(50, 50, "A", font, 81, true);
    FlushBatch();
    EXPECT_EQ(Pixel(51, 50), 81) << "shade 4 inverted";
    EXPECT_EQ(Pixel(50, 45), 83) << "shade 2 inverted";
    EXPECT_EQ(Pixel(49, 50), 85) << "outline inverted";

    BeginBatch();
    DrawText(50, 100, "A", font);
    FlushBatch();
    EXPECT_EQ(Pixel(51, 100), 254) << "DrawText uses the font's own shades";
}

TEST_F(FontTest, PicturesBreakingTheConventionsGiveFewerGlyphsNotACrash)
{
    // One font is rebuilt from every picture in this test, so each build has to replace what the
    // one before it left.
    TFont font;
    BuildFont(TPicture{}, 1, font);
    EXPECT_EQ(font.LineCount, 0);
    EXPECT_EQ(TextWidth("Abc", font), 0);
    BeginBatch();
    DrawTextIn(0, 0, "Abc", font, 81, false);
    EXPECT_EQ(QueuedPixelCount(), 0);
    FlushBatch();

    // A blank picture, a tiny one, and one with a bar touching the bottom row.
    TPicture blank = SolidPicture(640, 480, 250, -1, 250);
    BuildFont(blank, 1, font);
    EXPECT_EQ(font.LineCount, 0);

    // Too small for a whole line of marks. Nothing is expected of the result except that building
    // and drawing come to an end.
    TPicture tiny = MakePicture(2, 2, 250, -1, {250, 254, 254, 254});
    BuildFont(tiny, 1, font);
    BeginBatch();
    DrawTextIn(0, 0, "ABC", font, 81, false);
    FlushBatch();

    TPicture bottom = SolidPicture(640, 480, 250, -1, 250);
    // The bar fills rows 470 to 479, so it ends only where the picture does. The two pixels in
    // column 20 above it are the only other marks and give the single glyph expected below.
    for (int y = 470; y < 480; ++y) bottom.Pixels[y * 640 + 1] = 254;
    bottom.Pixels[470 * 640] = 254;
    bottom.Pixels[460 * 640 + 20] = 254;
    bottom.Pixels[461 * 640 + 20] = 254;
    BuildFont(bottom, 1, font);
    ASSERT_EQ(font.LineCount, 1);
    // 480 is the number of rows, one past the last valid row 479, so the drawing below also tests
    // that no row beyond the picture is needed.
    EXPECT_EQ(font.Lines[1].Bottom, 480);
    EXPECT_EQ(font.Lines[1].GlyphCount, 1);
    BeginBatch();
    DrawTextIn(0, 0, "AB", font, 81, false);
    FlushBatch();

    // More than ten lines and more than twenty glyphs on a line are ignored.
    TFontSheetSpec many;
    // Eleven lines, the first with 25 glyphs and the others with 2, so that both limits are passed
    // by one picture.
    for (int l = 0; l < 11; ++l) many.Widths.push_back(std::vector<int>(l == 0 ? 25 : 2, 2));
    BuildFont(MakeFontPicture(many), 1, font);
    EXPECT_EQ(font.LineCount, 10);
    EXPECT_EQ(font.Lines[1].GlyphCount, 20);
    EXPECT_EQ(font.Map['U'].Line, 2);
}

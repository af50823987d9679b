/*
 * Turns a marked-up font picture into glyph tables and draws text from them. BuildFont measures
 * the line bars, cuts glyphs out of the mark rows, stores their pixels and then deals out the
 * characters, each step using the results of the one before. DrawTextIn and TextWidth share the
 * same map and advance, so a measured width matches what is drawn. Drawing only queues pixels;
 * starting and flushing a batch is left to the caller.
 */
#include "screen/Font.h"

#include "screen/Display.h"
#include "screen/Primitives.h"

using namespace std::string_view_literals;

const std::string_view FontCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !-():;,./?'\"=+_"sv;

TFont Font;

namespace {

// The font picture read as 640 values per row; outside it everything is background.
class TFontSheet {
public:
    explicit TFontSheet(const TPicture& picture) : pixels_(picture.Pixels)
    {
        background_ = pixels_.empty() ? 0 : pixels_[0];
    }
    int At(int x, int y) const
    {
        // Positions outside read as background, so edge pixels can be tested for neighbours and a
        // mark row of 480 simply yields no glyphs.
        if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return background_;
        std::size_t index = std::size_t(y) * ScreenWidth + x;
        return index < pixels_.size() ? pixels_[index] : background_;
    }
    bool Ink(int x, int y) const { return At(x, y) != background_; }
    bool RowHasInk(int y) const
    {
        for (int x = 0; x < ScreenWidth; ++x)
            if (Ink(x, y)) return true;
        return false;
    }
    int Background() const { return background_; }

private:
    const std::vector<std::uint8_t>& pixels_;
    int background_;
};

// Calls visit(dx, dy, shade) for every pixel a glyph draws: its ink and the background that
// touches it, relative to its left edge and the line's baseline.
template <class Visit>
void VisitGlyphInk(const TFontSheet& sheet, const TFontLine& line, const TGlyph& glyph, int firstColour,
                   const Visit& visit)
{
    const int background = sheet.Background();
    for (int r = line.Top; r <= line.Bottom; ++r) {
        // One extra column on each side takes in the outline: a glyph at 10..15 is visited from 9
        // to 16.
        for (int c = glyph.Left - 1; c <= glyph.Right + 1; ++c) {
            const int v = sheet.At(c, r);
            // Only the four direct neighbours count; a background pixel that meets ink just at a
            // corner is not drawn.
            if (v == background && sheet.At(c - 1, r) == background && sheet.At(c + 1, r) == background &&
                sheet.At(c, r - 1) == background && sheet.At(c, r + 1) == background)
                continue;
            visit(c - glyph.Left, r - line.Baseline, v - firstColour);
        }
    }
}

void FindGlyphs(const TFontSheet& sheet, TFontLine& line)
{
    if (line.MarkRow < 0) return;
    for (int x = 0; x < ScreenWidth;) {
        if (!sheet.Ink(x, line.MarkRow)) {
            ++x;
            continue;
        }
        int left = x;
        while (x < ScreenWidth && sheet.Ink(x, line.MarkRow)) ++x;
        if (line.GlyphCount < TFontLine::MaxGlyphs) {
            ++line.GlyphCount;
            line.Glyphs[line.GlyphCount] = {std::int16_t(left), std::int16_t(x - 1)};
        }
    }
}

} // namespace

void BuildFont(const TPicture& picture, int gap, TFont& font)
{
    // The reset comes before the copy, so picture must not refer to this font's own Picture.
    font = TFont{};
    font.Picture = picture;
    if (gap < 1) gap = 1;
    TFontSheet sheet(font.Picture);

    // The first ink pixel, columns from the left, each from the top.
    int x0 = -1, y0 = -1;
    for (int x = 0; x < ScreenWidth && x0 < 0; ++x)
        for (int y = 0; y < ScreenHeight; ++y)
            if (sheet.Ink(x, y)) {
                x0 = x;
                y0 = y;
                break;
            }
    if (x0 < 0) return; // no ink at all: no lines, no glyphs
    const int markerColumn = x0 + 1;
    int xe = x0 + 1;
    while (xe < ScreenWidth && sheet.Ink(xe, y0 + 1)) ++xe;
    // With x0 = 4 and ink on row y0 + 1 through column 8, xe stops at 9 and baselines are read in
    // column 7.
    const int baselineColumn = xe - 2;

    int y = 0;
    int markRow = -1;
    while (y < ScreenHeight && font.LineCount < TFont::MaxLines) {
        // Rows before the next bar: the first one with ink makes the coming line's mark row.
        while (y < ScreenHeight && !sheet.Ink(markerColumn, y)) {
            if (markRow < 0 && sheet.RowHasInk(y)) markRow = y + 1;
            ++y;
        }
        if (y >= ScreenHeight) break;
        TFontLine& line = font.Lines[++font.LineCount];
        line.Top = std::int16_t(y - 1);
        line.MarkRow = std::int16_t(markRow);
        markRow = -1;
        int baseline = -1;
        // For a bar on rows 10 to 30, gap 1 and a baseline column that turns background at row 25,
        // this gives Top 9, Baseline 24 and Bottom 31. A gap above 1 starts the search lower, and
        // the bar must still be inked there.
        for (y += gap; y < ScreenHeight && sheet.Ink(markerColumn, y); ++y)
            if (baseline < 0 && !sheet.Ink(baselineColumn, y)) baseline = y - 1;
        line.Bottom = std::int16_t(y);
        line.Baseline = std::int16_t(baseline >= 0 ? baseline : y - 1);
        y += gap;
    }

    for (int l = 1; l <= font.LineCount; ++l) FindGlyphs(sheet, font.Lines[l]);
    for (int l = 1; l <= font.LineCount; ++l)
        for (int g = 1; g <= font.Lines[l].GlyphCount; ++g)
            VisitGlyphInk(sheet, font.Lines[l], font.Lines[l].Glyphs[g], font.Picture.FirstColour,
                          [&](int dx, int dy, int shade) {
                              // A background value below FirstColour gives a negative shade, which
                              // wraps here. The & 255 in DrawTextIn makes both drawing paths
                              // agree: -1 is stored as 255, and base + 255 masks to base - 1.
                              font.Ink[l][g].push_back({std::int16_t(dx), std::int16_t(dy), std::uint8_t(shade)});
                          });
    font.InkReady = true;

    int line = 1, index = 1;
    for (char ch : FontCharacters) {
        // Lines without glyphs are passed over; characters beyond the last glyph get none.
        while (line <= font.LineCount && index > font.Lines[line].GlyphCount) {
            ++line;
            index = 1;
        }
        if (line > font.LineCount) break;
        font.Map[static_cast<unsigned char>(ch)] = {std::int16_t(line), std::int16_t(index)};
        ++index;
    }
}

void DrawTextIn(int x, int y, std::string_view text, const TFont& font, int base, bool inverted)
{
    TFontSheet sheet(font.Picture);
    for (char ch : text) {
        const TGlyphRef ref = font.Map[static_cast<unsigned char>(ch)];
        if (ref.Line == 0) continue;
        const TGlyph glyph = font.Lines[ref.Line].Glyphs[ref.Index];
        auto queue = [&](int dx, int dy, int shade) {
            QueuePixel(x + dx, y + dy, (inverted ? base + 4 - shade : base + shade) & 255);
        };
        if (font.InkReady) {
            for (const TInkPixel& p : font.Ink[ref.Line][ref.Index]) queue(p.Dx, p.Dy, p.Shade);
        } else {
            VisitGlyphInk(sheet, font.Lines[ref.Line], glyph, font.Picture.FirstColour, queue);
        }
        // A glyph at 10..15 is six columns wide and advances 7, leaving one column that the
        // outlines of both neighbours can use.
        x += glyph.Right - glyph.Left + 2;
    }
}

void DrawText(int x, int y, std::string_view text, const TFont& font) { DrawTextIn(x, y, text, font, 250, false); }

std::int16_t TextWidth(std::string_view text, const TFont& font)
{
    int width = 0;
    for (char ch : text) {
        const TGlyphRef ref = font.Map[static_cast<unsigned char>(ch)];
        if (ref.Line == 0) continue;
        const TGlyph glyph = font.Lines[ref.Line].Glyphs[ref.Index];
        width += glyph.Right - glyph.Left + 2;
    }
    // The sum includes the free column after the last glyph and is narrowed to 16 bits, so it
    // holds only up to 32767.
    return std::int16_t(width);
}

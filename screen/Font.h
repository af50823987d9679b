#pragma once
// The bitmap font: proportional glyphs in five shades, cut out of a 640x480 picture that
// carries its own layout marks.
//
// Picture conventions (640 values per row, rows 0..479; the top-left value is background,
// every other value is ink):
// - The first ink pixel found scanning columns from the left, each from the top, is at
//   (x0, y0). Bars marking the glyph lines run down column x0 + 1. Along row y0 + 1 from
//   x0 + 1 the ink ends at column xe; column xe - 2 marks baselines.
// - A line's baseline is the row above the first row, from the bar's second row on, where
//   the baseline column is background; the bar's last row when there is none.
// - Between the previous bar (or the top) and a line's bar, the row below the first row
//   holding any ink is the line's mark row; each run of ink on it marks one glyph's columns.
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/Picture.h"

struct TGlyph {
    std::int16_t Left = 0;
    std::int16_t Right = 0;
};

struct TFontLine {
    static constexpr int MaxGlyphs = 20;
    std::int16_t Top = 0;      // first row of the bar - 1
    std::int16_t Bottom = 0;   // first row after the bar
    std::int16_t Baseline = 0;
    std::int16_t MarkRow = -1; // -1: none found
    std::int16_t GlyphCount = 0;
    TGlyph Glyphs[MaxGlyphs + 1]; // numbered from 1
};

struct TGlyphRef {
    std::int16_t Line = 0;  // 0: the character has no glyph
    std::int16_t Index = 0;
};

// One pixel a glyph draws, relative to its left edge and the baseline, with its shade.
struct TInkPixel {
    std::int16_t Dx, Dy;
    std::uint8_t Shade;
};

struct TFont {
    static constexpr int MaxLines = 10;
    std::int16_t LineCount = 0;
    TFontLine Lines[MaxLines + 1]; // numbered from 1
    TGlyphRef Map[256];
    TPicture Picture;
    // The pixels of every glyph, outline included, worked out once by BuildFont so that
    // drawing text does not search the picture again; empty in a font built otherwise.
    std::vector<TInkPixel> Ink[MaxLines + 1][TFontLine::MaxGlyphs + 1];
    bool InkReady = false;
};

// The characters in glyph order: line 1 first, left to right, then line 2, and so on.
extern const std::string_view FontCharacters;

// The one font of the system, built by LoadResources.
extern TFont Font;

// Reads the layout marks. A picture that breaks the conventions gives a font without the
// glyphs it could not mark: lines beyond 10 and glyphs beyond 20 on a line are ignored,
// and characters beyond the glyphs found have none.
void BuildFont(const TPicture& picture, int gap, TFont& font);

// Queues the text with the first glyph's left edge at column x and the baseline at row y.
// Shade s (picture value - first colour, 0..4) is drawn as base + s, inverted base + 4 - s.
// Every glyph gets a one-pixel outline in the background's shade where background touches
// its ink. Characters without a glyph draw nothing and take no width.
void DrawTextIn(int x, int y, std::string_view text, const TFont& font, int base, bool inverted);
// In the font picture's own shades (base 250, not inverted).
void DrawText(int x, int y, std::string_view text, const TFont& font);
// Sum of the advances (Right - Left + 2) of the text's glyphs.
std::int16_t TextWidth(std::string_view text, const TFont& font);

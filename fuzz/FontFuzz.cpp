// BuildFont on arbitrary 640x480 pictures, then text drawn and measured with the result.
// Three kinds of sheet, chosen by the input:
// - a whole PCX file of that size (the real font picture seeds the corpus), decoded as the
//   game loads it;
// - otherwise, first byte even: rectangles of any value on a plain sheet, 7 bytes each
//   (x and y as little-endian words, width, height, value), which builds the bars, marks
//   and glyph columns a font sheet is made of far sooner than random pixels do;
// - first byte odd: the rest is the run-length coded pixel data of a sheet.
// The texts drawn are one or two characters picked by the input's last bytes: on a random
// sheet one glyph can cover the whole screen, so the whole character list would spend the
// run queueing the same pixels over and over.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "fuzz/HeadlessScreen.h"
#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

constexpr int First = 250; // where the game loads its font picture
constexpr std::size_t RectangleBytes = 7;
constexpr std::size_t MaxRectangles = 64;

void PlainSheet(TPicture& picture, std::uint8_t value)
{
    picture.Width = ScreenWidth;
    picture.Height = ScreenHeight;
    picture.ColourCount = 5;
    picture.FirstColour = First;
    picture.Pixels.assign(std::size_t(ScreenWidth) * ScreenHeight, value);
}

void DrawRectangles(std::span<const std::uint8_t> bytes, TPicture& picture)
{
    const std::size_t count = std::min(bytes.size() / RectangleBytes, MaxRectangles);
    for (std::size_t r = 0; r < count; ++r) {
        const std::uint8_t* p = bytes.data() + r * RectangleBytes;
        const int x = (p[0] | p[1] << 8) % ScreenWidth, y = (p[2] | p[3] << 8) % ScreenHeight;
        const int w = std::min(p[4] + 1, ScreenWidth - x), h = std::min(p[5] + 1, ScreenHeight - y);
        for (int row = y; row < y + h; ++row)
            std::memset(picture.Pixels.data() + std::size_t(row) * ScreenWidth + x, p[6], std::size_t(w));
    }
}

void DecodeRuns(std::span<const std::uint8_t> bytes, TPicture& picture)
{
    TPcxFile pcx;
    pcx.Width = ScreenWidth;
    pcx.Height = ScreenHeight;
    pcx.Data = bytes;
    std::uint8_t* pixels = picture.Pixels.data();
    DecodePcx(pcx, [&](int x, int y, std::uint8_t v) { pixels[std::size_t(y) * ScreenWidth + x] = std::uint8_t(v + First); });
}

// The sheet is kept between runs: rectangle and run sheets reuse its buffer (a whole file
// is loaded as the game loads it, into a new one).
const TPicture& SheetFrom(std::span<const std::uint8_t> bytes)
{
    static TPicture picture;
    TPcxFile pcx;
    if (ReadPcx(bytes, pcx) == TPcxError::None && pcx.Width == ScreenWidth && pcx.Height == ScreenHeight &&
        DecodePicture(bytes, 5, First, picture, -1, false) == TPcxError::None)
        return picture;
    const bool rectangles = bytes.empty() || bytes[0] % 2 == 0;
    PlainSheet(picture, rectangles && bytes.size() > 1 ? bytes[1] : First);
    if (bytes.size() > 2) {
        if (rectangles)
            DrawRectangles(bytes.subspan(2), picture);
        else
            DecodeRuns(bytes.subspan(1), picture);
    }
    return picture;
}

// The characters named by the input's last bytes, plus one outside the font.
std::string TextFrom(std::span<const std::uint8_t> bytes, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length && i < bytes.size(); ++i)
        text += FontCharacters[bytes[bytes.size() - 1 - i] % FontCharacters.size()];
    return text + '~';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OpenHeadlessScreen();
    const TPicture& picture = SheetFrom({data, size});
    static TFont font; // large: kept off the stack
    BuildFont(picture, 1, font);

    if (font.LineCount < 0 || font.LineCount > TFont::MaxLines) std::abort();
    for (int l = 1; l <= font.LineCount; ++l) {
        const TFontLine& line = font.Lines[l];
        if (line.GlyphCount < 0 || line.GlyphCount > TFontLine::MaxGlyphs) std::abort();
        for (int g = 1; g <= line.GlyphCount; ++g) {
            const TGlyph glyph = line.Glyphs[g];
            if (glyph.Left < 0 || glyph.Left > glyph.Right || glyph.Right >= ScreenWidth) std::abort();
        }
    }
    for (int c = 0; c < 256; ++c) {
        const TGlyphRef ref = font.Map[c];
        if (ref.Line == 0) continue;
        if (ref.Line > font.LineCount || ref.Index < 1 || ref.Index > font.Lines[ref.Line].GlyphCount) std::abort();
    }

    BeginBatch();
    const std::string text = TextFrom({data, size}, 2);
    DrawTextIn(10, 100, text, font, 250, false);
    DrawTextIn(-50, 470, text.substr(1), font, 40, true);
    FlushBatch();
    if (TextWidth(FontCharacters, font) < 0) std::abort();
    return 0;
}

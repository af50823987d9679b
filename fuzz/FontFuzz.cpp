// BuildFont on arbitrary 640x480 pictures, then text drawn and measured with the result.
// The input is a whole PCX file of that size (the real font picture seeds the corpus) or,
// failing that, the run-length coded pixel data of one. The text drawn is a few characters
// picked by the input: on a random sheet one glyph can cover the whole screen, so drawing
// the whole character list would spend the run queueing the same pixels over and over.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz/HeadlessScreen.h"
#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

constexpr int First = 250; // where the game loads its font picture
constexpr std::size_t TextLength = 3;

// The characters named by the input's last bytes, plus one outside the font.
std::string TextFrom(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::size_t i = 0; i < TextLength && i < bytes.size(); ++i)
        text += FontCharacters[bytes[bytes.size() - 1 - i] % FontCharacters.size()];
    return text + '~';
}

TPicture SheetFrom(std::span<const std::uint8_t> bytes)
{
    TPicture picture;
    if (DecodePicture(bytes, 5, First, picture, -1, false) == TPcxError::None && picture.Width == ScreenWidth &&
        picture.Height == ScreenHeight)
        return picture;
    TPcxFile pcx;
    pcx.Width = ScreenWidth;
    pcx.Height = ScreenHeight;
    pcx.Data = bytes;
    picture = TPicture{};
    picture.Width = ScreenWidth;
    picture.Height = ScreenHeight;
    picture.ColourCount = 5;
    picture.FirstColour = First;
    picture.Pixels.assign(std::size_t(ScreenWidth) * ScreenHeight, First);
    DecodePcx(pcx, [&](int x, int y, std::uint8_t v) {
        picture.Pixels[std::size_t(y) * ScreenWidth + x] = std::uint8_t(v + First);
    });
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OpenHeadlessScreen();
    const TPicture picture = SheetFrom({data, size});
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
    const std::string text = TextFrom({data, size});
    DrawTextIn(10, 100, text, font, 250, false);
    DrawTextIn(-50, 470, text, font, 40, true);
    FlushBatch();
    if (TextWidth(FontCharacters, font) < 0) std::abort();
    return 0;
}

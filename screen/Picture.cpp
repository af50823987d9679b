/*
 * Turns PCX files or bytes into TPicture objects, or paints them straight onto the screen. Both
 * paths go through ReadPcx, write the colour registers if the palette marker allows it, and let
 * DecodePcx hand over pixels that are shifted by the first colour. Loading empties the target
 * first, so a failure leaves an empty picture and not the previous one.
 */
#include "screen/Picture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "screen/Display.h"

namespace {

void WriteColours(const TPcxFile& pcx, int count, int first)
{
    // Without the marker the block's 768 bytes may be anything, so the registers keep their
    // colours.
    if (pcx.Marker != PcxPaletteMarker) return;
    if (count > 256) count = 256;
    for (int i = 0; i < count; ++i)
        SetColour(first + i, pcx.Palette[3 * i], pcx.Palette[3 * i + 1], pcx.Palette[3 * i + 2]);
}

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    std::uint8_t buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A file cut short where its header or palette block must be stops the program like
// any other failed read.
void CheckTruncated(const std::string& name, TPcxError error)
{
    if (error != TPcxError::ShortHeader && error != TPcxError::ShortPalette) return;
    std::fflush(stdout);
    std::fprintf(stderr, "arena: %s: input/output error 100 (read beyond end of file): %s\n", name.c_str(),
                 PcxErrorText(error));
    std::exit(100);
}

} // namespace

bool PictureEmpty(const TPicture& picture) { return picture.Width == 0 || picture.Height == 0 || picture.Pixels.empty(); }

TPcxError DecodePicture(std::span<const std::uint8_t> bytes, int count, int first, TPicture& picture,
                        int transparent, bool setColours)
{
    FreePicture(picture);
    TPcxFile pcx;
    TPcxError error = ReadPcx(bytes, pcx);
    if (error != TPcxError::None) return error;
    // Multiplied in 64 bits because 65535 x 65535 overflows a 32-bit int. The check comes before
    // any register is written or memory is taken.
    if (std::int64_t(pcx.Width) * pcx.Height > MaxPicturePixels) return TPcxError::TooLarge;

    if (setColours) WriteColours(pcx, count, first);
    picture.Palette.assign(pcx.Palette, pcx.Palette + 768);
    picture.Width = pcx.Width;
    picture.Height = pcx.Height;
    picture.ColourCount = count;
    picture.FirstColour = first;
    // Shifted and wrapped like the stored pixels, so the two can be compared directly: first 250
    // and transparent 10 give 4.
    picture.Transparent = transparent >= 0 ? std::int16_t((first + transparent) & 255) : TPicture::NoTransparent;
    // Pixels the data never reaches keep the shifted value 0.
    picture.Pixels.assign(std::size_t(pcx.Width) * pcx.Height, std::uint8_t(first));
    std::uint8_t* pixels = picture.Pixels.data();
    const int width = pcx.Width;
    DecodePcx(pcx, [&](int x, int y, std::uint8_t v) { pixels[std::size_t(y) * width + x] = std::uint8_t(v + first); });
    return TPcxError::None;
}

void LoadPicture(const std::string& file, int count, int first, TPicture& picture, int transparent, bool setColours)
{
    // Needed here as well as in DecodePicture, since an unreadable file returns before that call.
    FreePicture(picture);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) return;
    TPcxError error = DecodePicture(bytes, count, first, picture, transparent, setColours);
    CheckTruncated(file, error);
    if (error == TPcxError::TooLarge)
        std::fprintf(stderr, "arena: %s: picture too large, not loaded\n", file.c_str());
}

void DrawPictureBytes(std::span<const std::uint8_t> bytes, int x, int y, int count, int first, int transparent)
{
    TPcxFile pcx;
    if (ReadPcx(bytes, pcx) != TPcxError::None) return;
    WriteColours(pcx, count, first);
    DecodePcx(pcx, [&](int c, int r, std::uint8_t v) {
        // The test uses the file's value, before the shift; a transparent of -1 matches no byte,
        // so every pixel is drawn.
        if (v != transparent) PutPixel(x + c, y + r, (v + first) & 255);
    });
}

void DrawPictureFile(const std::string& file, int x, int y, int count, int first, int transparent)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) return;
    TPcxFile pcx;
    // This parse only catches truncation, which ends the program. Other errors fall through to
    // DrawPictureBytes, which parses again and draws nothing.
    CheckTruncated(file, ReadPcx(bytes, pcx));
    DrawPictureBytes(bytes, x, y, count, first, transparent);
}

void FreePicture(TPicture& picture)
{
    picture.Width = 0;
    picture.Height = 0;
    picture.Pixels.clear();
    // clear alone keeps the capacity; shrink_to_fit asks for the memory back. The colour range and
    // transparent value stay as they were, as PictureEmpty looks only at the size and the pixels.
    picture.Pixels.shrink_to_fit();
    picture.Palette.clear();
    picture.Palette.shrink_to_fit();
}

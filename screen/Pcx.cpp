/*
 * Checks a PCX header and the file size, then fills a TPcxFile for DecodePcx to walk. Palette and
 * Data point into the caller's bytes, so those must outlive the TPcxFile.
 */
#include "screen/Pcx.h"

namespace {
int Word(std::span<const std::uint8_t> b, int at) { return b[at] | (b[at + 1] << 8); }
}

TPcxError ReadPcx(std::span<const std::uint8_t> bytes, TPcxFile& file)
{
    file = TPcxFile{};
    if (bytes.size() < std::size_t(PcxHeaderSize)) return TPcxError::ShortHeader;
    if (bytes[0] != 10) return TPcxError::NotPcx;
    if (bytes[3] != 8 || bytes[65] != 1) return TPcxError::Unsupported;
    if (bytes.size() < std::size_t(PcxPaletteBlockSize)) return TPcxError::ShortPalette;

    // The cast wraps modulo 65536: xmin 0 and xmax 639 give 640, while xmin 1 and xmax 0 give 0,
    // for which DecodePcx puts no pixel.
    file.Width = std::uint16_t(Word(bytes, 8) - Word(bytes, 4) + 1);
    file.Height = std::uint16_t(Word(bytes, 10) - Word(bytes, 6) + 1);
    // Width 5 with 6 bytes per line gives padding 1; a line shorter than the width gives 0.
    int padding = Word(bytes, 66) * bytes[65] - file.Width;
    file.Padding = padding > 0 ? padding : 0;
    const std::uint8_t* block = bytes.data() + bytes.size() - PcxPaletteBlockSize;
    file.Marker = block[0];
    file.Palette = block + 1;
    file.Data = bytes.subspan(PcxHeaderSize);
    return TPcxError::None;
}

const char* PcxErrorText(TPcxError error)
{
    switch (error) {
    case TPcxError::None: return "no error";
    case TPcxError::NotPcx: return "not a PCX file";
    case TPcxError::Unsupported: return "not 8 bits per pixel in one plane";
    case TPcxError::ShortHeader: return "file ends inside its 128-byte header";
    case TPcxError::ShortPalette: return "file is shorter than its 769-byte palette block";
    case TPcxError::TooLarge: return "picture too large to load";
    }
    return "unknown error";
}

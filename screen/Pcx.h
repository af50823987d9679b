#pragma once
// The PCX subset every picture of the system uses: 8 bits per pixel, one plane,
// run-length coded, a 256-colour palette block in the last 769 bytes of the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class TPcxError {
    None,
    NotPcx,       // first byte is not 10
    Unsupported,  // not 8 bits per pixel in one plane
    ShortHeader,  // fewer than 128 bytes
    ShortPalette, // fewer than 769 bytes, the size of the palette block
    TooLarge,     // more pixels than a picture may hold in memory
};

struct TPcxFile {
    int Width = 0;   // xmax - xmin + 1 in 16-bit unsigned arithmetic
    int Height = 0;  // likewise
    int Padding = 0; // coded bytes skipped after every row: bytes per line - width
    std::uint8_t Marker = 0;             // 12 when the palette block holds a palette
    const std::uint8_t* Palette = nullptr; // 768 bytes: red, green, blue of 256 entries
    std::span<const std::uint8_t> Data;  // the coded stream, from byte 128 to the end of the file
};

constexpr int PcxHeaderSize = 128;
constexpr int PcxPaletteBlockSize = 769;
constexpr std::uint8_t PcxPaletteMarker = 12;

// Reads the header and finds the palette block. The checks come in file order: the
// header must be there, then be a PCX of the supported kind, then the palette block.
TPcxError ReadPcx(std::span<const std::uint8_t> bytes, TPcxFile& file);

const char* PcxErrorText(TPcxError error);

// Decodes the pixel data, calling put(column, row, value) for every pixel from the top row
// down, each row left to right. Runs continue across row ends; after every row the padding
// bytes of the coded stream are skipped undecoded. Stops when the last row is full or the
// data ends.
template <class Put>
void DecodePcx(const TPcxFile& file, Put&& put)
{
    const int width = file.Width, height = file.Height;
    if (width <= 0 || height <= 0) return;
    const std::uint8_t* data = file.Data.data();
    const std::size_t size = file.Data.size();
    std::size_t i = 0;
    int x = 0, y = 0;
    // Puts one pixel; false once the last row is full.
    auto emit = [&](std::uint8_t value) {
        put(x, y, value);
        if (++x < width) return true;
        x = 0;
        if (++y == height) return false;
        i = (size - i > std::size_t(file.Padding)) ? i + file.Padding : size;
        return true;
    };
    while (i < size) {
        std::uint8_t b = data[i++];
        if ((b & 0xC0) == 0xC0) {
            if (i >= size) return;
            int count = b & 0x3F;
            std::uint8_t value = data[i++];
            for (int k = 0; k < count; ++k)
                if (!emit(value)) return;
        } else if (!emit(b)) {
            return;
        }
    }
}

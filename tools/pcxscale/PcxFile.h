#pragma once
// The 8-bit, one-plane, run-length coded PCX picture as pcxscale reads and writes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pcxscale {

constexpr int HeaderSize = 128;
constexpr int PaletteBlockSize = 769;   // marker byte 12 and 256 x (red, green, blue)
constexpr int MaxWidth = 2560;
constexpr long MaxPixels = 4915200;     // 2560 x 1920

struct TPcxFile {
    std::array<uint8_t, HeaderSize> Header{};
    std::array<uint8_t, PaletteBlockSize> PaletteBlock{};
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<uint8_t> Pixels;        // Width x Height, row-major, the file's own values
};

enum class TReadStatus {
    Ok,
    Rejected,   // first byte not 10, or not 8 bits per pixel in one plane
    Truncated,  // shorter than the header or the palette block
    TooLarge,   // wider than MaxWidth or more than MaxPixels pixels
};

// Little-endian 16-bit field of a header.
uint16_t HeaderWord(const std::array<uint8_t, HeaderSize>& header, int offset);
void SetHeaderWord(std::array<uint8_t, HeaderSize>& header, int offset, uint16_t value);

// Decodes a whole file held in memory. The palette block is always the last 769 bytes,
// whatever its marker says; runs may cross row ends; the padding after every row
// (bytes per line - width) is skipped raw. Pixels that the data never reaches stay 0.
TReadStatus ReadPcx(const std::vector<uint8_t>& file, TPcxFile& picture);

std::string ReadStatusText(TReadStatus status);

}  // namespace pcxscale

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

// Checks the header of a whole file held in memory and takes the header, the size and the
// palette block, which is always the last 769 bytes whatever its marker says. Pixels stay empty.
TReadStatus ReadPcxHeader(const std::vector<uint8_t>& file, TPcxFile& picture);

// Decodes the coded data of a file whose header ReadPcxHeader accepted, handing every
// stretch of equal pixels to fill(y, x, n, value): n pixels from (x, y) on, never past the
// row's end, rows from the top and each row from the left, every pixel exactly once.
// Runs may cross row ends; the padding after every row (bytes per line - width) is
// skipped raw; pixels that the data never reaches are 0.
template <class Fill>
void DecodeRows(const std::vector<uint8_t>& file, const TPcxFile& picture, Fill&& fill) {
    const long width = picture.Width;
    const long height = picture.Height;
    const long padding = static_cast<long>(HeaderWord(picture.Header, 66)) * picture.Header[65] - width;
    const uint8_t* data = file.data();
    const size_t end = file.size();
    size_t at = HeaderSize;
    long runLeft = 0;
    uint8_t runValue = 0;
    for (long y = 0; y < height; ++y) {
        long x = 0;
        while (x < width) {
            if (runLeft > 0) {
                const long n = runLeft < width - x ? runLeft : width - x;
                fill(y, x, n, runValue);
                x += n;
                runLeft -= n;
                continue;
            }
            if (at >= end) {  // the data ends early: the rest is 0
                for (; y < height; ++y, x = 0) fill(y, x, width - x, uint8_t{0});
                return;
            }
            const uint8_t b = data[at++];
            if (b >= 192) {
                runLeft = b & 63;
                runValue = at < end ? data[at] : 0;
                ++at;
            } else {
                fill(y, x, 1, b);
                ++x;
            }
        }
        if (padding > 0) at += static_cast<size_t>(padding);
    }
}

// The header and every pixel of a whole file held in memory.
TReadStatus ReadPcx(const std::vector<uint8_t>& file, TPcxFile& picture);

std::string ReadStatusText(TReadStatus status);

}  // namespace pcxscale

#include "tools/pcxscale/PcxFile.h"

#include <algorithm>

namespace pcxscale {

namespace {
constexpr int ManufacturerOffset = 0;
constexpr int BitsOffset = 3;
constexpr int XminOffset = 4;
constexpr int YminOffset = 6;
constexpr int XmaxOffset = 8;
constexpr int YmaxOffset = 10;
constexpr int PlanesOffset = 65;
constexpr int BytesPerLineOffset = 66;
}  // namespace

uint16_t HeaderWord(const std::array<uint8_t, HeaderSize>& header, int offset) {
    return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}

void SetHeaderWord(std::array<uint8_t, HeaderSize>& header, int offset, uint16_t value) {
    header[offset] = static_cast<uint8_t>(value & 0xFF);
    header[offset + 1] = static_cast<uint8_t>(value >> 8);
}

TReadStatus ReadPcx(const std::vector<uint8_t>& file, TPcxFile& picture) {
    picture = TPcxFile{};
    if (file.size() < static_cast<size_t>(HeaderSize)) return TReadStatus::Truncated;
    std::copy_n(file.begin(), HeaderSize, picture.Header.begin());
    const auto& h = picture.Header;
    if (h[ManufacturerOffset] != 10) return TReadStatus::Rejected;
    if (h[BitsOffset] != 8 || h[PlanesOffset] != 1) return TReadStatus::Rejected;
    if (file.size() < static_cast<size_t>(PaletteBlockSize)) return TReadStatus::Truncated;
    std::copy(file.end() - PaletteBlockSize, file.end(), picture.PaletteBlock.begin());

    // Sizes wrap in 16 bits, as the game's own reader computes them.
    picture.Width = static_cast<uint16_t>(HeaderWord(h, XmaxOffset) - HeaderWord(h, XminOffset) + 1);
    picture.Height = static_cast<uint16_t>(HeaderWord(h, YmaxOffset) - HeaderWord(h, YminOffset) + 1);
    const long width = picture.Width;
    const long height = picture.Height;
    if (width > MaxWidth || width * height > MaxPixels) return TReadStatus::TooLarge;

    picture.Pixels.assign(static_cast<size_t>(width * height), 0);
    const long padding = static_cast<long>(HeaderWord(h, BytesPerLineOffset)) * h[PlanesOffset] - width;
    size_t at = HeaderSize;
    int runLeft = 0;
    uint8_t runValue = 0;
    for (long y = 0; y < height; ++y) {
        uint8_t* row = picture.Pixels.data() + y * width;
        long x = 0;
        while (x < width) {
            if (runLeft > 0) {
                row[x++] = runValue;
                --runLeft;
                continue;
            }
            if (at >= file.size()) return TReadStatus::Ok;  // data ends early
            const uint8_t b = file[at++];
            if (b >= 192) {
                runLeft = b & 63;
                runValue = at < file.size() ? file[at] : 0;
                ++at;
            } else {
                row[x++] = b;
            }
        }
        if (padding > 0) at += static_cast<size_t>(padding);
    }
    return TReadStatus::Ok;
}

std::string ReadStatusText(TReadStatus status) {
    switch (status) {
        case TReadStatus::Ok: return "ok";
        case TReadStatus::Rejected: return "not an 8-bit single-plane PCX picture";
        case TReadStatus::Truncated: return "input/output error: file ends inside the header or palette block";
        case TReadStatus::TooLarge: return "picture too large (at most 2560 pixels wide and 4915200 pixels)";
    }
    return "unknown";
}

}  // namespace pcxscale

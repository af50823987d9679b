/*
 * Loads a PCX file held in memory into a TPcxFile. ReadPcxHeader is the gate: it checks the format
 * and size limits before any pixel is decoded. ReadPcx goes through it and then lets DecodeRows
 * fill the pixel store; a caller that wants no store can pair ReadPcxHeader with DecodeRows
 * itself. Failures come back as a TReadStatus, which ReadStatusText turns into a message.
 */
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
}  // namespace

uint16_t HeaderWord(const std::array<uint8_t, HeaderSize>& header, int offset) {
    // The low byte comes first: bytes 0x3F, 0x01 give 0x013F, which is 319.
    return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}

void SetHeaderWord(std::array<uint8_t, HeaderSize>& header, int offset, uint16_t value) {
    header[offset] = static_cast<uint8_t>(value & 0xFF);
    header[offset + 1] = static_cast<uint8_t>(value >> 8);
}

TReadStatus ReadPcxHeader(const std::vector<uint8_t>& file, TPcxFile& picture) {
    // Clears what an earlier read left, so a failed read shows no old size or pixels.
    picture = TPcxFile{};
    if (file.size() < static_cast<size_t>(HeaderSize)) return TReadStatus::Truncated;
    std::copy_n(file.begin(), HeaderSize, picture.Header.begin());
    const auto& h = picture.Header;
    if (h[ManufacturerOffset] != 10) return TReadStatus::Rejected;
    if (h[BitsOffset] != 8 || h[PlanesOffset] != 1) return TReadStatus::Rejected;
    // A file of 128 to 768 bytes passes the first size check but has no room for the palette
    // block; without this test the copy below would start before the file's first byte.
    if (file.size() < static_cast<size_t>(PaletteBlockSize)) return TReadStatus::Truncated;
    std::copy(file.end() - PaletteBlockSize, file.end(), picture.PaletteBlock.begin());

    // Sizes wrap in 16 bits, as the game's own reader computes them.
    picture.Width = static_cast<uint16_t>(HeaderWord(h, XmaxOffset) - HeaderWord(h, XminOffset) + 1);
    // Both ends are inclusive, hence the + 1: 0 to 199 is 200 rows. 0 to 65535 would be 65536 and
    // wraps to 0.
    picture.Height = static_cast<uint16_t>(HeaderWord(h, YmaxOffset) - HeaderWord(h, YminOffset) + 1);
    const long width = picture.Width;
    const long height = picture.Height;
    // Computed in long, since two 16-bit sizes can multiply past the range of int. 2560 x 1920 is
    // exactly MaxPixels and passes; one more row is too large.
    if (width > MaxWidth || width * height > MaxPixels) return TReadStatus::TooLarge;
    return TReadStatus::Ok;
}

TReadStatus ReadPcx(const std::vector<uint8_t>& file, TPcxFile& picture) {
    const TReadStatus status = ReadPcxHeader(file, picture);
    if (status != TReadStatus::Ok) return status;
    const long width = picture.Width;
    picture.Pixels.resize(static_cast<size_t>(width * picture.Height));
    uint8_t* pixels = picture.Pixels.data();
    DecodeRows(file, picture, [pixels, width](long y, long x, long n, uint8_t v) {
        // DecodeRows never hands out a stretch past the row's end, so n values from this offset
        // stay inside row y.
        std::fill_n(pixels + y * width + x, n, v);
    });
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

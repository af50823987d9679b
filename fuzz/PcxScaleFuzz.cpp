// pcxscale's reader, scaler and writer on arbitrary bytes. Whatever the reader accepts is
// shrunk and written; the written picture must read back to exactly the shrunk pixels, in
// pcxscale's reader and in the game's.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "screen/Picture.h"
#include "tools/pcxscale/PcxFile.h"
#include "tools/pcxscale/PcxWriter.h"
#include "tools/pcxscale/Scale.h"

using pcxscale::HeaderSize;
using pcxscale::TReadStatus;

namespace {

// Pictures above this many pixels but within the reader's limit take the same paths as
// smaller ones, only slower: the fuzzer passes them over to keep its pace.
constexpr long FuzzPixelLimit = 1 << 12;

long DeclaredPixels(const std::uint8_t* data, std::size_t size)
{
    if (size < std::size_t(HeaderSize)) return 0;
    auto word = [&](int at) { return unsigned(data[at] | data[at + 1] << 8); };
    const long width = std::uint16_t(word(8) - word(4) + 1), height = std::uint16_t(word(10) - word(6) + 1);
    return width <= pcxscale::MaxWidth ? width * height : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const long pixels = DeclaredPixels(data, size);
    if (pixels > FuzzPixelLimit && pixels <= pcxscale::MaxPixels) return 0;
    const std::vector<std::uint8_t> bytes(data, data + size);
    pcxscale::TPcxFile picture;
    if (pcxscale::ReadPcx(bytes, picture) != TReadStatus::Ok) return 0;
    if (picture.Pixels.size() != std::size_t(picture.Width) * picture.Height) std::abort();

    // The factor comes from the header's unused tail (byte 127).
    const int factor = 1 + data[HeaderSize - 1] % 16;
    const std::vector<std::uint8_t> scaled = pcxscale::ScalePixels(picture.Pixels, picture.Width, picture.Height, factor);
    const int width = picture.Width / factor, height = picture.Height / factor;
    if (scaled.size() != std::size_t(width) * height) std::abort();
    pcxscale::SetGreyRamp(picture.PaletteBlock, (data[HeaderSize - 1] & 0x80) != 0);

    std::ostringstream out;
    if (!pcxscale::WritePcx(out, picture.Header, scaled, width, height, picture.PaletteBlock)) std::abort();
    if (width == 0 || height == 0) return 0;

    const std::string written = out.str();
    const std::vector<std::uint8_t> again(written.begin(), written.end());
    pcxscale::TPcxFile reread;
    if (pcxscale::ReadPcx(again, reread) != TReadStatus::Ok) std::abort();
    if (reread.Width != width || reread.Height != height || reread.Pixels != scaled) std::abort();

    TPicture game;
    if (DecodePicture(std::span<const std::uint8_t>(again), 5, 0, game, -1, false) != TPcxError::None) std::abort();
    if (game.Pixels != scaled) std::abort();
    return 0;
}

// The game's PCX reader on arbitrary bytes: the in-memory decoder, the direct decoder onto
// the screen, and the file path the show uses. A file cut short in its header or palette
// ends the program by design, so the file path only gets bytes that pass that check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

#include "fuzz/HeadlessScreen.h"
#include "screen/Display.h"
#include "screen/Picture.h"

namespace {

// Pictures above this many pixels but within the loader's limit take the same paths as
// smaller ones, only slower: the fuzzer passes them over to keep its pace.
constexpr std::int64_t FuzzPixelLimit = 1 << 12;

std::string ScratchFile()
{
    return "/tmp/picture-fuzz-" + std::to_string(getpid()) + ".pcx";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OpenHeadlessScreen();
    const std::span<const std::uint8_t> bytes(data, size);
    TPcxFile pcx;
    const TPcxError header = ReadPcx(bytes, pcx);
    const std::int64_t pixels = std::int64_t(pcx.Width) * pcx.Height;
    if (header == TPcxError::None && pixels > FuzzPixelLimit && pixels <= MaxPicturePixels) return 0;
    // Register range and transparent value vary with the input's first byte so the
    // shift modulo 256 and the register clamping get exercised.
    const int first = size > 0 ? data[0] : 0;
    const int count = size > 1 ? data[1] + 1 : 256;
    const int transparent = size > 2 ? int(data[2]) - 128 : -1;

    TPicture picture;
    const TPcxError error = DecodePicture(bytes, count, first, picture, transparent, true);
    if (error == TPcxError::None) {
        if (std::size_t(picture.Width) * std::size_t(picture.Height) != picture.Pixels.size()) std::abort();
        if (picture.Palette.size() != 768) std::abort();
    } else if (!PictureEmpty(picture)) {
        std::abort();
    }

    // Anywhere on or off the screen.
    const int x = size > 3 ? int(data[3]) * 4 - 200 : 0;
    const int y = size > 4 ? int(data[4]) * 3 - 200 : 0;
    DrawPictureBytes(bytes, x, y, count, first, transparent);

    if (header != TPcxError::ShortHeader && header != TPcxError::ShortPalette) {
        static const std::string file = ScratchFile();
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
            DrawPictureFile(file, x, y, count, first, transparent);
        }
    }
    return 0;
}

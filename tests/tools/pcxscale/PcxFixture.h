#pragma once
// Small PCX files built in memory for the pcxscale tests.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pcxtest {

// A picture of width x height, each row coded as single bytes (values < 192) or as 193, v,
// followed by padding bytes; the palette block gets marker 12 and entry i = (i, i, i).
inline std::vector<uint8_t> MakePcx(int width, int height, const std::vector<uint8_t>& pixels,
                                    int bytesPerLine = -1) {
    if (bytesPerLine < 0) bytesPerLine = width;
    std::vector<uint8_t> f(128, 0);
    f[0] = 10; f[1] = 5; f[2] = 1; f[3] = 8;
    f[8] = static_cast<uint8_t>((width - 1) & 0xFF); f[9] = static_cast<uint8_t>((width - 1) >> 8);
    f[10] = static_cast<uint8_t>((height - 1) & 0xFF); f[11] = static_cast<uint8_t>((height - 1) >> 8);
    f[12] = 72; f[14] = 72; f[65] = 1;
    f[66] = static_cast<uint8_t>(bytesPerLine & 0xFF); f[67] = static_cast<uint8_t>(bytesPerLine >> 8);
    f[70] = 0x5A;  // a byte of the header's rest, which must travel to the output
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = pixels[static_cast<size_t>(y) * width + x];
            if (v >= 192) f.push_back(193);
            f.push_back(v);
        }
        for (int p = width; p < bytesPerLine; ++p) f.push_back(0xEE);
    }
    f.push_back(12);
    for (int i = 0; i < 256; ++i) for (int c = 0; c < 3; ++c) f.push_back(static_cast<uint8_t>(i));
    return f;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests run in build/tests, so the build folder is the parent when the variable is unset.
inline std::string BuildDir() {
    const char* dir = std::getenv("ARENA_BUILD_DIR");
    return dir ? std::string(dir) : std::filesystem::absolute("..").string();
}

}  // namespace pcxtest

#include "tools/pcxscale/Scale.h"

#include <cstddef>

namespace pcxscale {

std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& source, int width, int height, int factor) {
    const int outWidth = width / factor;
    const int outHeight = height / factor;
    std::vector<uint8_t> result(static_cast<size_t>(outWidth) * outHeight, 0);
    if (result.empty()) return result;
    const uint8_t background = source[0];
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            unsigned count = 0;
            for (int b = 0; b < factor; ++b) {
                const uint8_t* row = source.data() + static_cast<size_t>(y * factor + b) * width + x * factor;
                for (int a = 0; a < factor; ++a) count += row[a] == background;
            }
            result[static_cast<size_t>(y) * outWidth + x] = static_cast<uint8_t>(count & 0xFF);
        }
    }
    return result;
}

void SetGreyRamp(std::array<uint8_t, 769>& paletteBlock, bool invert) {
    static constexpr uint8_t Greys[5] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        const uint8_t grey = Greys[invert ? 4 - i : i];
        for (int c = 0; c < 3; ++c) paletteBlock[1 + 3 * i + c] = grey;
    }
}

}  // namespace pcxscale

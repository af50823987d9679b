/*
 * Cuts each picture row into runs of equal pixels for TBoxSums to count, and fills five palette
 * entries with greys.
 */
#include "tools/pcxscale/Scale.h"

#include <cstddef>
#include <utility>

namespace pcxscale {

// Width 10 with factor 4 gives OutWidth 2 and UsedWidth 8.
TBoxSums::TBoxSums(int width, int height, int factor)
    : Factor(factor),
      OutWidth(width / factor),
      OutHeight(height / factor),
      UsedWidth(OutWidth * factor),
      Sums(static_cast<size_t>(OutWidth * OutHeight), 0) {}

std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& source, int width, int height, int factor) {
    TBoxSums sums(width, height, factor);
    for (long y = 0; y < height; ++y) {
        const uint8_t* row = source.data() + y * width;
        for (long x = 0, n = 1; x < width; x += n, n = 1) {
            while (x + n < width && row[x + n] == row[x]) ++n;
            sums.Add(y, x, n, row[x]);
        }
    }
    // Result returns a reference, so without the move the local vector would be copied.
    return std::move(sums.Result());
}

void SetGreyRamp(std::array<uint8_t, 769>& paletteBlock, bool invert) {
    static constexpr uint8_t Greys[5] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        const uint8_t grey = Greys[invert ? 4 - i : i];
        // Entry 4 fills bytes 13 to 15; byte 0 stays untouched.
        for (int c = 0; c < 3; ++c) paletteBlock[1 + 3 * i + c] = grey;
    }
}

}  // namespace pcxscale

#pragma once
// Shrinking a two-colour picture into shades and the grey ramp that shows them.

#include <array>
#include <cstdint>
#include <vector>

namespace pcxscale {

// The shrunk picture, summed up while the source is decoded: every output pixel counts the
// source pixels of its factor x factor block that equal the top-left source pixel, modulo
// 256. Leftover columns and rows are ignored. The source never needs to be held whole.
class TBoxSums {
public:
    TBoxSums(int width, int height, int factor);

    // n equal source pixels of value v from (x, y) on, within one row; the first call
    // starts at (0, 0) and so gives the background value.
    void Add(long y, long x, long n, uint8_t v) {
        if (!HaveBackground) {
            Background = v;
            HaveBackground = true;
        }
        if (v != Background) return;
        const long outY = y / Factor;
        if (outY >= OutHeight) return;
        const long end = x + n < UsedWidth ? x + n : UsedWidth;
        if (x >= end) return;
        long box = x / Factor;
        long boxEnd = (box + 1) * Factor;
        uint8_t* sum = Sums.data() + outY * OutWidth + box;
        // Whole boxes and the partial ones at both ends, one division per stretch.
        while (boxEnd < end) {
            *sum = static_cast<uint8_t>(*sum + (boxEnd - x));
            ++sum;
            x = boxEnd;
            boxEnd += Factor;
        }
        *sum = static_cast<uint8_t>(*sum + (end - x));
    }
    std::vector<uint8_t>& Result() { return Sums; }

private:
    long Factor;
    long OutWidth;
    long OutHeight;
    long UsedWidth; // OutWidth x Factor: columns past it are left over
    uint8_t Background = 0;
    bool HaveBackground = false;
    std::vector<uint8_t> Sums;
};

// The same sums from a whole picture in memory, row-major.
std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& source, int width, int height, int factor);

// Entries 0..4 after the marker byte become black .. white (white .. black when inverted).
void SetGreyRamp(std::array<uint8_t, 769>& paletteBlock, bool invert);

}  // namespace pcxscale

#pragma once
// Shrinking a two-colour picture into shades and the grey ramp that shows them.

#include <array>
#include <cstdint>
#include <vector>

namespace pcxscale {

// Every output pixel counts the source pixels of its factor x factor block that equal the
// top-left source pixel, modulo 256. Leftover columns and rows are ignored.
std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& source, int width, int height, int factor);

// Entries 0..4 after the marker byte become black .. white (white .. black when inverted).
void SetGreyRamp(std::array<uint8_t, 769>& paletteBlock, bool invert);

}  // namespace pcxscale

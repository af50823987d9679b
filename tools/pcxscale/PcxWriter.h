#pragma once
// Writing a picture in the PCX subset the game reads: every row coded on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace pcxscale {

// Runs of at most 63 equal values that never cross the row end: 192 + n, v for n > 1;
// a single value below 64 alone, any other single value as 193, v.
std::vector<uint8_t> EncodeRow(const uint8_t* row, int width);
// The same coding, appended to out.
void AppendRow(const uint8_t* row, int width, std::vector<uint8_t>& out);

// Header (copied, with position 0,0, the new size and bytes per line = width), the coded
// rows, then the palette block. Returns false when the stream fails.
bool WritePcx(std::ostream& out, std::array<uint8_t, 128> header, const std::vector<uint8_t>& pixels,
              int width, int height, const std::array<uint8_t, 769>& paletteBlock);

}  // namespace pcxscale

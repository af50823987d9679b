#pragma once
// PCX files built in memory, for the tests, the benchmarks and the screen demo: the one
// writer of hand-made pictures in the subset the game reads.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// A PCX file: 8 bits, one plane, the header with the given size and bytes per line, the coded
// data exactly as given, then the palette block with the marker and palette entry i taken
// from the colour function, (i, 2i, 3i) modulo 256 without one.
inline std::vector<std::uint8_t> PcxBytes(int width, int height, int bytesPerLine, const std::vector<std::uint8_t>& data,
                                          std::uint8_t marker = 12,
                                          const std::function<std::array<int, 3>(int)>& colour = nullptr)
{
    std::vector<std::uint8_t> b(128, 0);
    auto word = [&](int at, int v) {
        b[at] = std::uint8_t(v);
        b[at + 1] = std::uint8_t(v >> 8);
    };
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    word(8, width - 1);
    word(10, height - 1);
    b[65] = 1;
    word(66, bytesPerLine);
    for (std::uint8_t v : data) b.push_back(v);
    b.push_back(marker);
    for (int i = 0; i < 256; ++i) {
        const std::array<int, 3> c = colour ? colour(i) : std::array<int, 3>{i, 2 * i, 3 * i};
        for (int v : c) b.push_back(std::uint8_t(v));
    }
    return b;
}

// Pixel values coded the way picture files are: runs of up to 63 equal values as 0xC0 + n
// and the value, single values below 192 as themselves. Runs may cross row ends.
inline std::vector<std::uint8_t> PcxRuns(const std::vector<std::uint8_t>& values)
{
    std::vector<std::uint8_t> coded;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t n = 1;
        while (n < 63 && i + n < values.size() && values[i + n] == values[i]) ++n;
        if (n > 1 || values[i] >= 192) coded.push_back(std::uint8_t(0xC0 | n));
        coded.push_back(values[i]);
        i += n;
    }
    return coded;
}

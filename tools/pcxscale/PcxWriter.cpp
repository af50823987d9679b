/*
 * Builds a PCX file in memory and sends it to a stream in one write. WritePcx adjusts a copy of
 * the source header to the new size, appends each row through AppendRow, and adds the palette
 * block last, where ReadPcxHeader looks for it. Each row is coded without regard to its
 * neighbours, so no run crosses a row end.
 */
#include "tools/pcxscale/PcxWriter.h"

#include "tools/pcxscale/PcxFile.h"

namespace pcxscale {

void AppendRow(const uint8_t* row, int width, std::vector<uint8_t>& out) {
    int i = 0;
    while (i < width) {
        const uint8_t v = row[i];
        int n = 1;
        while (n < 63 && i + n < width && row[i + n] == v) ++n;
        if (n > 1) {
            // n is at most 63, so the count byte stays within 255. The row 5, 5, 5, 200, 7 becomes
            // 195, 5, 193, 200, 7.
            out.push_back(static_cast<uint8_t>(192 + n));
            out.push_back(v);
        } else if (v < 64) {
            out.push_back(v);
        } else {
            // A bare value of 192 or more would be read back as a run count, so it needs the
            // prefix for a run of one. Values from 64 to 191 get it as well.
            out.push_back(193);
            out.push_back(v);
        }
        i += n;
    }
}

std::vector<uint8_t> EncodeRow(const uint8_t* row, int width) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width) * 2);
    AppendRow(row, width, out);
    return out;
}

bool WritePcx(std::ostream& out, std::array<uint8_t, 128> header, const std::vector<uint8_t>& pixels,
              int width, int height, const std::array<uint8_t, 769>& paletteBlock) {
    SetHeaderWord(header, 4, 0);
    SetHeaderWord(header, 6, 0);
    // The header stores the last column, not the width: 160 is written as 159, and ReadPcxHeader
    // adds the 1 back.
    SetHeaderWord(header, 8, static_cast<uint16_t>(width - 1));
    SetHeaderWord(header, 10, static_cast<uint16_t>(height - 1));
    // With bytes per line equal to the width and one plane, DecodeRows works out a padding of 0,
    // which matches rows written without any.
    SetHeaderWord(header, 66, static_cast<uint16_t>(width));
    // The whole file in one buffer and one write: a row never codes into more than 2 bytes a pixel.
    std::vector<uint8_t> file(header.begin(), header.end());
    file.reserve(header.size() + static_cast<size_t>(width) * height * 2 + paletteBlock.size());
    for (int y = 0; y < height; ++y) AppendRow(pixels.data() + static_cast<size_t>(y) * width, width, file);
    file.insert(file.end(), paletteBlock.begin(), paletteBlock.end());
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing first brings out errors from buffered bytes, so the stream state returned below
    // covers them.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace pcxscale

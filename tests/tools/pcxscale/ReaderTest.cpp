// Reading the PCX subset: size checks, runs across rows, row padding, the palette block.

#include <gtest/gtest.h>

#include "tests/tools/pcxscale/PcxFixture.h"
#include "tools/pcxscale/PcxFile.h"

using namespace pcxscale;
using pcxtest::MakePcx;

// Feeds files built in memory to ReadPcx and checks the status and the decoded picture. MakePcx
// supplies a valid file, which a test then changes at known header bytes, refills with its own
// coded data or cuts short. Each read starts with a fresh TPcxFile, and the picture is looked at
// only after the status Ok.
TEST(PcxReader, OddWidthSkipsRowPaddingAndKeepsHeaderAndPalette) {
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    TPcxFile picture;
    // Each row of 3 is followed by one 0xEE. Decoded, that byte would mean a run of 46 of the next
    // value, so the expected pixels come out only if the padding is skipped undecoded.
    ASSERT_EQ(ReadPcx(MakePcx(3, 3, pixels, 4), picture), TReadStatus::Ok);
    EXPECT_EQ(picture.Width, 3);
    EXPECT_EQ(picture.Height, 3);
    EXPECT_EQ(picture.Pixels, pixels);
    EXPECT_EQ(picture.Header[70], 0x5A);
    EXPECT_EQ(picture.PaletteBlock[0], 12);
    // The last byte of the block, the third colour value of entry 255.
    EXPECT_EQ(picture.PaletteBlock[768], 255);
}

TEST(PcxReader, RunCrossesRowEndAndZeroCountMakesNoPixel) {
    std::vector<uint8_t> file = MakePcx(4, 2, std::vector<uint8_t>(8, 0));
    // Only the header stays; coded rows and palette block are put together by hand below.
    file.resize(128);
    // 0xC0 has count 0 but still uses up the 99 after it. With the 7 in front, the six 5s fill
    // three places of row 0 and three of row 1; of the five 9s only one still fits.
    const std::vector<uint8_t> data = {0xC0, 99, 7, 0xC6, 5, 0xC5, 9};  // empty run, 7, six 5s, rest dropped
    file.insert(file.end(), data.begin(), data.end());
    file.push_back(12);
    file.resize(file.size() + 768, 0);
    TPcxFile picture;
    ASSERT_EQ(ReadPcx(file, picture), TReadStatus::Ok);
    EXPECT_EQ(picture.Pixels, (std::vector<uint8_t>{7, 5, 5, 5, 5, 5, 5, 9}));
}

TEST(PcxReader, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> small = MakePcx(2, 2, {0, 0, 0, 0});
    struct Case { const char* what; std::vector<uint8_t> file; TReadStatus status; };
    std::vector<uint8_t> notPcx = MakePcx(2, 2, {0, 0, 0, 0});
    // Each broken file differs from a valid one in a single respect, so the status can be traced
    // to it.
    notPcx[0] = 11;
    std::vector<uint8_t> fourBits = MakePcx(2, 2, {0, 0, 0, 0});
    fourBits[3] = 4;
    std::vector<uint8_t> threePlanes = MakePcx(2, 2, {0, 0, 0, 0});
    threePlanes[65] = 3;
    std::vector<uint8_t> tooWide = MakePcx(2, 2, {0, 0, 0, 0});
    tooWide[8] = 0x00; tooWide[9] = 0x0A;   // xmax 2560: 2561 wide
    std::vector<uint8_t> tooMany = MakePcx(2, 2, {0, 0, 0, 0});
    // The width of 2560 is one below the case before; 2560 * 1921 = 4917760 pixels is one row more
    // than 2560 * 1920.
    tooMany[8] = 0xFF; tooMany[9] = 0x09;   // 2560 wide
    tooMany[10] = 0x80; tooMany[11] = 0x07; // 1921 high
    // The small file has 128 + 4 + 769 = 901 bytes: 100 cut the header, 700 the palette block.
    const std::vector<Case> cases = {
        {"manufacturer", notPcx, TReadStatus::Rejected},
        {"bits", fourBits, TReadStatus::Rejected},
        {"planes", threePlanes, TReadStatus::Rejected},
        {"width", tooWide, TReadStatus::TooLarge},
        {"pixels", tooMany, TReadStatus::TooLarge},
        {"header cut", std::vector<uint8_t>(small.begin(), small.begin() + 100), TReadStatus::Truncated},
        {"palette cut", std::vector<uint8_t>(small.begin(), small.begin() + 700), TReadStatus::Truncated},
    };
    for (const Case& c : cases) {
        TPcxFile picture;
        EXPECT_EQ(ReadPcx(c.file, picture), c.status) << c.what;
    }
}

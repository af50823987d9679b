// Shrinking into shades, the grey ramp and the row-by-row run-length coding.

#include <gtest/gtest.h>

#include <random>

#include "tests/tools/pcxscale/PcxFixture.h"
#include "tools/pcxscale/PcxFile.h"
#include "tools/pcxscale/PcxWriter.h"
#include "tools/pcxscale/Scale.h"

using namespace pcxscale;

// Checks the steps between a decoded picture and the written one on small inputs worked out by
// hand: ScalePixels counts background pixels per block, SetGreyRamp sets the palette for those
// counts and EncodeRow codes one row. Background is whatever value the top left pixel has. The
// last test compares TBoxSums, filled during decoding, and ScalePixels, run on the decoded
// picture, with a plain count over random files.
TEST(Scale, CountsBackgroundPixelsPerBlock) {
    // Top-left 2x2 background (9), the rest ink (1).
    const std::vector<uint8_t> src = {9, 9, 1, 1,
                                      9, 9, 1, 1,
                                      1, 1, 1, 1,
                                      1, 1, 1, 1};
    EXPECT_EQ(ScalePixels(src, 4, 4, 2), (std::vector<uint8_t>{4, 0, 0, 0}));
    // Factor 1 marks background 1, everything else 0.
    EXPECT_EQ(ScalePixels(src, 4, 4, 1)[0], 1);
    // Index 2 is the first ink pixel of the top row.
    EXPECT_EQ(ScalePixels(src, 4, 4, 1)[2], 0);
    EXPECT_EQ(ScalePixels(src, 4, 4, 1).size(), 16u);
}

TEST(Scale, IgnoresLeftoverRowsAndColumns) {
    std::vector<uint8_t> src(25, 0);
    // 5 / 2 leaves two whole blocks each way, covering rows and columns 0 to 3. Ink counted from
    // row 4 or column 4 would show as a result other than four full blocks.
    for (int i = 0; i < 5; ++i) src[4 * 5 + i] = src[i * 5 + 4] = 1;  // ink only in row 4 and column 4
    EXPECT_EQ(ScalePixels(src, 5, 5, 2), (std::vector<uint8_t>{4, 4, 4, 4}));
}

TEST(Scale, FullBlockOfSixteenWrapsToZero) {
    // Each 16 x 16 block has 256 pixels and a count is one byte, so a block of pure background
    // gives 0, the same as a block of pure ink. One ink pixel brings the second block to 255.
    std::vector<uint8_t> src(32 * 16, 3);
    src[20] = 8;  // one ink pixel in the second block
    EXPECT_EQ(ScalePixels(src, 32, 16, 16), (std::vector<uint8_t>{0, 255}));
}

TEST(Scale, GreyRampAndItsInversion) {
    std::array<uint8_t, 769> block{};
    // The 7 marks bytes the ramp must leave alone: the marker at 0 and entry 5, which starts at
    // 16.
    block.fill(7);
    SetGreyRamp(block, false);
    EXPECT_EQ(block[0], 7);
    // The values are 255 * i / 4 rounded down, for example 63 for 63.75.
    const uint8_t greys[5] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(block[1 + 3 * i], greys[i]);
        EXPECT_EQ(block[3 + 3 * i], greys[i]);
    }
    EXPECT_EQ(block[16], 7);
    SetGreyRamp(block, true);
    EXPECT_EQ(block[1], 255);
    // The inverted ramp has the same five values in reverse order; 255 - 63 would give 192
    // instead.
    EXPECT_EQ(block[4], 191);
    EXPECT_EQ(block[13], 0);
}

TEST(RowCoding, RunsSinglesAndLimits) {
    struct Case { const char* what; std::vector<uint8_t> row; std::vector<uint8_t> coded; };
    // A run length has six bits, so 100 is split into 63 and 37, coded as 255 and 192 + 37 = 229.
    std::vector<uint8_t> hundredThrees(100, 3);
    const std::vector<Case> cases = {
        {"4x4 example top row", {4, 0}, {4, 0}},
        {"4x4 example bottom row", {0, 0}, {194, 0}},
        {"run of 100", hundredThrees, {255, 3, 229, 3}},
        {"single 70", {70}, {193, 70}},
        {"single 63", {63}, {63}},
        {"single 200 among others", {1, 200, 1}, {1, 193, 200, 1}},
        {"run ends at the row end", {5, 5, 5, 6}, {195, 5, 6}},
    };
    // A single 70 needs a count byte in front and a single 63 does not. EncodeRow sees one row at
    // a time, so a run cannot go on into the next row.
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeRow(c.row.data(), static_cast<int>(c.row.size())), c.coded) << c.what;
    }
}

// The sums taken while decoding match a plain count over the decoded picture, for runs that
// cross row ends, row padding, data that ends early and every factor up to 5.
TEST(Scale, SumsWhileDecodingMatchAPlainCount) {
    // The fixed seed gives the same files on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 30);
        const int bytesPerLine = width + int(random() % 2);
        std::vector<uint8_t> file = pcxtest::MakePcx(width, height, std::vector<uint8_t>(size_t(width) * height, 0),
                                                     bytesPerLine);
        std::vector<uint8_t> data;
        for (int i = 0; i < width * height / 2; ++i) {
            // The count is 0 to 63, so empty runs occur as well. With only the values 0 to 2, many
            // pixels match the background.
            if (random() % 2) data.push_back(uint8_t(0xC0 | random() % 64));
            data.push_back(uint8_t(random() % 3));
        }
        // The cut may also fall between a count and its value.
        if (round % 4 == 0) data.resize(data.size() / 3);  // ends early: the rest is 0
        // Replaces the coded rows and keeps the 128 header bytes in front and the 769 palette
        // bytes at the end.
        file.erase(file.begin() + 128, file.end() - 769);
        file.insert(file.begin() + 128, data.begin(), data.end());

        TPcxFile picture;
        ASSERT_EQ(ReadPcx(file, picture), TReadStatus::Ok);
        for (int f = 1; f <= 5; ++f) {
            // A picture smaller than the factor has no whole block: the result is empty and the
            // loops below do not run. A count reaches at most 25, so no byte wraps here.
            std::vector<uint8_t> expected(size_t(width / f) * (height / f), 0);
            for (int y = 0; y < height / f * f; ++y)
                for (int x = 0; x < width / f * f; ++x)
                    if (picture.Pixels[size_t(y) * width + x] == picture.Pixels[0])
                        ++expected[size_t(y / f) * (width / f) + x / f];
            TBoxSums sums(width, height, f);
            // The sums are filled through the callback of DecodeRows, while ScalePixels below
            // works from the finished pixels; both must match the plain count.
            DecodeRows(file, picture, [&sums](long y, long x, long n, uint8_t v) { sums.Add(y, x, n, v); });
            EXPECT_EQ(sums.Result(), expected) << "round " << round << ", factor " << f;
            EXPECT_EQ(ScalePixels(picture.Pixels, width, height, f), expected) << "round " << round << ", factor " << f;
        }
    }
}

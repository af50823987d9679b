// Shrinking into shades, the grey ramp and the row-by-row run-length coding.

#include <gtest/gtest.h>

#include "tools/pcxscale/PcxWriter.h"
#include "tools/pcxscale/Scale.h"

using namespace pcxscale;

TEST(Scale, CountsBackgroundPixelsPerBlock) {
    // Top-left 2x2 background (9), the rest ink (1).
    const std::vector<uint8_t> src = {9, 9, 1, 1,
                                      9, 9, 1, 1,
                                      1, 1, 1, 1,
                                      1, 1, 1, 1};
    EXPECT_EQ(ScalePixels(src, 4, 4, 2), (std::vector<uint8_t>{4, 0, 0, 0}));
    // Factor 1 marks background 1, everything else 0.
    EXPECT_EQ(ScalePixels(src, 4, 4, 1)[0], 1);
    EXPECT_EQ(ScalePixels(src, 4, 4, 1)[2], 0);
    EXPECT_EQ(ScalePixels(src, 4, 4, 1).size(), 16u);
}

TEST(Scale, IgnoresLeftoverRowsAndColumns) {
    std::vector<uint8_t> src(25, 0);
    for (int i = 0; i < 5; ++i) src[4 * 5 + i] = src[i * 5 + 4] = 1;  // ink only in row 4 and column 4
    EXPECT_EQ(ScalePixels(src, 5, 5, 2), (std::vector<uint8_t>{4, 4, 4, 4}));
}

TEST(Scale, FullBlockOfSixteenWrapsToZero) {
    std::vector<uint8_t> src(32 * 16, 3);
    src[20] = 8;  // one ink pixel in the second block
    EXPECT_EQ(ScalePixels(src, 32, 16, 16), (std::vector<uint8_t>{0, 255}));
}

TEST(Scale, GreyRampAndItsInversion) {
    std::array<uint8_t, 769> block{};
    block.fill(7);
    SetGreyRamp(block, false);
    EXPECT_EQ(block[0], 7);
    const uint8_t greys[5] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(block[1 + 3 * i], greys[i]);
        EXPECT_EQ(block[3 + 3 * i], greys[i]);
    }
    EXPECT_EQ(block[16], 7);
    SetGreyRamp(block, true);
    EXPECT_EQ(block[1], 255);
    EXPECT_EQ(block[4], 191);
    EXPECT_EQ(block[13], 0);
}

TEST(RowCoding, RunsSinglesAndLimits) {
    struct Case { const char* what; std::vector<uint8_t> row; std::vector<uint8_t> coded; };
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
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeRow(c.row.data(), static_cast<int>(c.row.size())), c.coded) << c.what;
    }
}

// The series seed: what ARENA_SEED accepts, and one seed fixing the start-up draws and
// every later reseed from the clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Seed.h"
#include "player/Random.h"

namespace {

TEST(ParseSeed, DecimalNumbersFrom0To2Pow64Minus1Only)
{
    struct Case { const char* text; bool valid; std::uint64_t value; };
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"007", true, 7},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {"000000000000000000000000001", true, 1},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"seed", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto seed = ParseSeed(c.text);
        ASSERT_EQ(seed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*seed, c.value);
        }
    }
}

// Draws after the start and after each of three clock reseeds.
std::vector<int> Series(std::uint64_t seed)
{
    SeedSeries(seed);
    std::vector<int> draws;
    for (int reseed = 0; reseed <= 3; ++reseed) {
        if (reseed > 0) RandomizeFromClock();
        for (int i = 0; i < 4; ++i) draws.push_back(Random(1 << 30));
    }
    return draws;
}

TEST(SeedSeries, OneSeedFixesTheStartAndEveryReseed)
{
    const std::vector<int> a = Series(2002);
    EXPECT_EQ(Series(2002), a);
    EXPECT_NE(Series(2003), a);
    // Each reseed reads a new clock: no two stretches of the series repeat.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(std::vector<int>(a.begin() + 4 * i, a.begin() + 4 * i + 4),
                      std::vector<int>(a.begin() + 4 * j, a.begin() + 4 * j + 4));
}

} // namespace

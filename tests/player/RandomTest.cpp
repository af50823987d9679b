/*
 * Checks that the generator repeats its draws after the same seed or clock reading, and that they
 * stay in range and reach every value.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "player/Random.h"
#include "player/RandomSeed.h"

namespace {

TEST(Random, SameSeedSameDraws)
{
    SeedRandom(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random(1000));
    SeedRandom(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1000), a[i]);
}

TEST(Random, StaysInRangeAndCoversIt)
{
    SeedRandom(7);
    for (int n : {1, 2, 3, 9, 27, 33, 100, 256}) {
        std::vector<int> seen(n, 0);
        for (int i = 0; i < n * 200; ++i) {
            int r = Random(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            ++seen[r];
        }
        // The fixed seed keeps these counts the same from run to run, so the loose bound cannot
        // fail by chance now and then.
        for (int k = 0; k < n; ++k) EXPECT_GT(seen[k], 100) << "n=" << n << " k=" << k; // about 200 each
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

std::uint64_t FixedClock() { return 1234; }

TEST(Random, ClockSeamMakesReseedingRepeatable)
{
    SetRandomClock(FixedClock);
    RandomizeFromClock();
    // With 2^30 possible values, an equal draw after the second reseeding is hardly a coincidence.
    int a = Random(1 << 30);
    RandomizeFromClock();
    EXPECT_EQ(Random(1 << 30), a);
    SetRandomClock(nullptr);
}

} // namespace

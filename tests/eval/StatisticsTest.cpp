#include <gtest/gtest.h>

#include <cmath>

#include "eval/Statistics.h"

namespace {

TEST(Statistics, StudentQuantilesMatchTheTables)
{
    // Two-sided 95 % quantiles from the published tables.
    const struct {
        double Df, T;
    } cases[] = {{1, 12.706205}, {2, 4.302653}, {5, 2.570582}, {10, 2.228139}, {30, 2.042272}, {1000, 1.962339}};
    for (const auto& c : cases) EXPECT_NEAR(StudentT(0.95, c.Df), c.T, 1e-5) << c.Df;
    // Fractional degrees of freedom (Welch) fall between their whole neighbours.
    EXPECT_LT(StudentT(0.95, 5.5), StudentT(0.95, 5));
    EXPECT_GT(StudentT(0.95, 5.5), StudentT(0.95, 6));
}

TEST(Statistics, MeanSpreadAndInterval)
{
    const std::vector<double> x{1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(Mean(x), 3);
    EXPECT_NEAR(StandardDeviation(x), 1.5811388, 1e-6);
    auto i = MeanInterval(x); // 3 -+ 2.776445 * 1.5811388 / sqrt(5)
    ASSERT_TRUE(i);
    EXPECT_NEAR(i->Low, 1.036757, 1e-5);
    EXPECT_NEAR(i->High, 4.963243, 1e-5);
    // One value has no spread and no interval; nothing at all has a mean of 0.
    EXPECT_FALSE(MeanInterval({7}));
    EXPECT_DOUBLE_EQ(StandardDeviation({7}), 0);
    EXPECT_DOUBLE_EQ(Mean({}), 0);
}

TEST(Statistics, WelchDifferenceOfTwoRuns)
{
    const std::vector<double> a{2, 4, 6, 8, 10}, b{1, 2, 3, 4, 5};
    auto d = WelchDifference(a, b);
    EXPECT_DOUBLE_EQ(d.Value, 3);
    ASSERT_TRUE(d.Interval);
    // se^2 = 10/5 + 2.5/5; Welch-Satterthwaite gives 5.882 degrees of freedom.
    const double half = StudentT(0.95, 2.5 * 2.5 / (2.0 * 2.0 / 4 + 0.5 * 0.5 / 4)) * std::sqrt(2.5);
    EXPECT_NEAR(d.Interval->High - 3, half, 1e-9);
    EXPECT_NEAR(half, 3.888, 0.002);
    EXPECT_FALSE(d.Interval->ExcludesZero()); // could be luck
    // Identical constant samples: no spread, the difference is exact.
    auto same = WelchDifference({5, 5}, {3, 3});
    ASSERT_TRUE(same.Interval);
    EXPECT_TRUE(same.Interval->ExcludesZero());
    EXPECT_FALSE(WelchDifference({1}, {1, 2}).Interval);
}

TEST(Statistics, PairedDifferenceOfTwoSeatsOverTheSameSeries)
{
    // Differences 3 1 4 1 5: mean 2.8, sd sqrt(3.2), on series that differ widely.
    const std::vector<double> a{110, 51, 204, 98, 155}, b{107, 50, 200, 97, 150};
    auto d = PairedDifference(a, b);
    EXPECT_DOUBLE_EQ(d.Value, 2.8);
    ASSERT_TRUE(d.Interval);
    EXPECT_NEAR(d.Interval->Low, 2.8 - 2.776445 * 0.8, 1e-5);
    EXPECT_TRUE(d.Interval->ExcludesZero());
    // The same points as independent samples would not show the lead at all.
    EXPECT_FALSE(WelchDifference(a, b).Interval->ExcludesZero());
}

} // namespace

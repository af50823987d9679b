/*
 * Checks the way from series results to the printed report. Series builds results by hand,
 * Summarise turns them into figures per seat and the lead of the best contestant, CompareRuns sets
 * two summaries side by side, and ReportText prints them. The inputs are small enough to work out
 * the expected figures on paper. Seats are counted from 1 in the lead and the report, but from 0
 * in the vectors.
 */
#include <gtest/gtest.h>

#include "eval/Report.h"
#include "eval/Summary.h"

namespace {

// Makes a series of two games for five seats, the fifth being a hunter. The last row of Totals is
// the final score, so the row of zeros before it would show up if a summary read the wrong row.
TSeriesResult Series(std::uint64_t seed, std::vector<std::int32_t> points)
{
    TSeriesResult r;
    r.Seed = seed;
    r.Names = {"Red", "Green", "Blue", "Yellow", "Hunter"};
    r.Totals = {std::vector<std::int32_t>(points.size(), 0), points};
    return r;
}

TEST(Summary, PlacesShareTies)
{
    // Tied seats get the mean of the places they fill together: the two zeros fill places 4 and 5
    // and get 4.5 each, and three equal seats get (1 + 2 + 3) / 3 = 2.
    EXPECT_EQ(Places({30, 10, 20, 0, 0}), (std::vector<double>{1, 3, 2, 4.5, 4.5}));
    EXPECT_EQ(Places({5, 5, 5}), (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(Places({-3, 0}), (std::vector<double>{2, 1}));
}

TEST(Summary, SeatsOverSeries)
{
    const std::vector<TSeriesResult> runs = {Series(1, {100, 90, 10, 0, 0}), Series(2, {110, 110, 20, 0, 0}),
                                             Series(3, {120, 95, 30, 0, 0})};
    const TSummary s = Summarise(runs, 74);
    ASSERT_EQ(s.Seats.size(), 5u);
    EXPECT_EQ(s.Seats[0].Name, "Red");
    EXPECT_DOUBLE_EQ(s.Seats[0].Mean, 110);
    // Red has 100, 110 and 120 points. The squared distances add up to 200, and dividing by n - 1
    // = 2 gives 100, so the deviation is 10; dividing by n would give about 8.16.
    EXPECT_DOUBLE_EQ(s.Seats[0].Sd, 10);
    EXPECT_NEAR(s.Seats[0].WinShare, 2.5 / 3, 1e-12); // the tie for first in series 2 is shared
    EXPECT_NEAR(s.Seats[1].WinShare, 0.5 / 3, 1e-12);
    EXPECT_NEAR(s.Seats[0].MeanPlace, (1 + 1.5 + 1) / 3, 1e-12);
    // Yellow and the hunter both have 0 points. Were the hunter ranked, they would share place
    // 4.5.
    EXPECT_DOUBLE_EQ(s.Seats[3].MeanPlace, 4);
    EXPECT_FALSE(s.Seats[4].Ranked); // hunters have no place
    // The lead of Red over Green, paired over the same series: 10, 0, 25.
    ASSERT_TRUE(s.Lead);
    EXPECT_EQ(s.Lead->Best, 1);
    EXPECT_EQ(s.Lead->Second, 2);
    EXPECT_NEAR(s.Lead->Difference.Value, 35.0 / 3, 1e-12);
    EXPECT_EQ(SeatColour(1), "red");
    EXPECT_EQ(SeatColour(4), "yellow");
    EXPECT_EQ(SeatColour(5), "white");
}

TEST(Summary, HuntersAreNeverTheBestContestant)
{
    // The hunter's 0 points beat the negative scores of the four contestants, so a hunter that was
    // let into the ranking would come first here. Red leads with -5 and -6, and Blue in seat 3
    // follows with -7.
    TSeriesResult a = Series(1, {-5, -9, -7, -8, 0});
    TSeriesResult b = Series(2, {-6, -9, -7, -8, 0});
    const TSummary s = Summarise({a, b}, 74);
    ASSERT_TRUE(s.Lead);
    EXPECT_EQ(s.Lead->Best, 1);
    EXPECT_EQ(s.Lead->Second, 3);
    EXPECT_DOUBLE_EQ(s.Seats[0].WinShare, 1); // nor do they win a series with their 0 points
    EXPECT_DOUBLE_EQ(s.Seats[4].WinShare, 0);
}

TEST(Report, TableBestLineFailuresAndShortSeries)
{
    std::vector<TSeriesResult> runs;
    // Red gets 201 to 206 points, mean 203.5 and deviation sqrt(3.5), about 1.9. Green gets 103 to
    // 118, mean 110.5, which makes the lead of 93.0 expected below.
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
        runs.push_back(Series(seed, {static_cast<std::int32_t>(200 + seed), static_cast<std::int32_t>(100 + 3 * seed), 50, 40, 0}));
    const TSummary s = Summarise(runs, 10);
    TSeriesResult crashed;
    crashed.Seed = 7;
    crashed.Failed = true;
    crashed.Failure = "SIGSEGV (Segmentation fault)";
    // Filled by position, so the order of the fields matters: first seed 1, 7 series asked for, 6
    // finished, the failed ones, not interrupted, 10 games per series.
    const TRunFacts facts{1, 7, 6, {crashed}, false, 10, false, false, {}};
    const std::string text = ReportText(facts, s, {});
    EXPECT_NE(text.find("Series with seed 7 failed: SIGSEGV (Segmentation fault)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("6 of 7 series finished (seeds 1 to 7), 1 failed; 10 games per series (shorter series"), std::string::npos) << text;
    EXPECT_NE(text.find("seat  name                colour      mean       sd       95 % interval     won  place\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   1  Red                 red        203.5      1.9"), std::string::npos) << text;
    EXPECT_NE(text.find("Best contestant: Red (seat 1), 93.0 points per series ahead of Green (seat 2), 95 % interval ["),
              std::string::npos) << text;
    EXPECT_NE(text.find("significant at 95 %.\n"), std::string::npos) << text;
    // Needed beside the check above, because "not significant at 95 %." would contain the text
    // searched for there as well.
    EXPECT_EQ(text.find("not significant"), std::string::npos);

    // Against an earlier run: Green gained for sure, Red could be luck, a renamed seat is
    // still the same seat: a new version of a bot has a new name.
    std::vector<TSeriesResult> old;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // Red had 200 to 210 points, mean 205, so its change of -1.5 is small against the spread.
        // Green had a constant 50 and now has 110.5, a clear gain.
        TSeriesResult r = Series(seed, {static_cast<std::int32_t>(198 + 2 * seed), 50, 50, 40, 0});
        r.Names[3] = "Old Yellow";
        old.push_back(r);
    }
    // The newer run comes first and the older one second.
    const auto changes = CompareRuns(s, Summarise(old, 10));
    ASSERT_EQ(changes.Seats.size(), 5u);
    EXPECT_TRUE(changes.Seats[3].Matched);
    EXPECT_EQ(changes.Seats[3].OldName, "Old Yellow");
    const std::string compared = ReportText(facts, s, changes);
    EXPECT_NE(compared.find("place    change       95 % interval"), std::string::npos) << compared;
    EXPECT_NE(compared.find("could be luck"), std::string::npos) << compared;
    EXPECT_NE(compared.find("better"), std::string::npos) << compared;
    // A seat with another name must be matched by its number and not be listed as new.
    EXPECT_EQ(compared.find("     new"), std::string::npos) << compared;
    EXPECT_NE(compared.find("\nseat 4 was renamed: Old Yellow \u2192 Yellow\n"), std::string::npos) << compared;

    // The hunter (seat 5 here) shows only when asked for.
    EXPECT_EQ(text.find("\n   5  "), std::string::npos) << text;
    EXPECT_NE(text.find("(hunters, seats 5 to 8, not shown: --hunters shows them)\n"), std::string::npos) << text;
    TRunFacts withHunters = facts;
    withHunters.Hunters = true;
    const std::string all = ReportText(withHunters, s, {});
    EXPECT_NE(all.find("\n   5  Hunter              white"), std::string::npos) << all;
    EXPECT_EQ(all.find("not shown"), std::string::npos) << all;

    // A run stopped before its first series ended: the summary of no series must still give a
    // report.
    const std::string none = ReportText(TRunFacts{1, 2, 0, {}, true, 74, false, false, {}}, Summarise({}, 74), {});
    EXPECT_NE(none.find("Interrupted"), std::string::npos);
    EXPECT_NE(none.find("No series finished"), std::string::npos);
}

// Long names end in an ellipsis and keep the columns in place; short ones stay as they are.
TEST(Report, LongNamesAreShortenedAndColumnsKept)
{
    EXPECT_EQ(Shortened("Mapper v4", 18), "Mapper v4");
    // The ellipsis counts towards the width: 17 characters and the ellipsis make 18. In the next
    // case two letters of two bytes each and the ellipsis make 3.
    EXPECT_EQ(Shortened("A very long bot name indeed", 18), "A very long bot n\u2026");
    EXPECT_EQ(Shortened("\u00e9\u00e9\u00e9\u00e9", 3), "\u00e9\u00e9\u2026"); // columns, not bytes

    std::vector<TSeriesResult> runs;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        TSeriesResult r = Series(seed, {10, 20, 30, 40, 0});
        r.Names[0] = "A very long bot name indeed, longer than any column";
        runs.push_back(r);
    }
    const std::string text = ReportText(TRunFacts{1, 3, 3, {}, false, 10, false, false, {}}, Summarise(runs, 10), {});
    // The ellipsis takes three bytes in UTF-8 but one column. Padding by bytes would put the
    // colour two columns too far left.
    EXPECT_NE(text.find("\n   1  A very long bot n\u2026  red    "), std::string::npos) << text;
    EXPECT_NE(text.find("\n   2  Green               green  "), std::string::npos) << text;
}

} // namespace

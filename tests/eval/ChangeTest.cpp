// A run against an earlier record: paired seed by seed where the runs played the same seeds,
// as independent samples where they did not; and what may be compared at all.
#include <gtest/gtest.h>

#include <cmath>

#include "eval/Change.h"
#include "eval/Compare.h"
#include "eval/Json.h"
#include "eval/Report.h"

namespace {

// Seat 1's final points per seed; the other seats score the same in every series.
using TPoints = std::vector<std::pair<std::uint64_t, std::int32_t>>;

// A run written as arena-eval --json writes it and read back as --compare reads it.
TRunRecord Record(const TPoints& points)
{
    std::vector<TSeriesResult> series;
    for (const auto& [seed, first] : points) {
        TSeriesResult r;
        r.Seed = seed;
        r.Names = {"Red", "Green", "Blue", "Yellow"};
        r.Totals = {{first, 100, 50, 0}};
        series.push_back(r);
    }
    TRunHeader header;
    header.FirstSeed = points.front().first;
    header.Planned = static_cast<int>(points.size());
    header.Settings = "{}";
    std::string error;
    const auto record = RunFromJson(RunToJson(header, series, Summarise(series, 74)), error);
    EXPECT_TRUE(record) << error;
    return record ? *record : TRunRecord{};
}

const TPoints Wide = {{1, 110}, {2, 51}, {3, 204}, {4, 98}, {5, 155}}; // series far apart

TEST(Change, PairedWhereTheRunsShareSeeds)
{
    const double nan = std::nan("");
    const struct {
        const char* Name;
        TPoints Before, Now;
        TChangeMethod Method;
        std::size_t Shared;
        double Value, Low, High; // seat 1's change; no bounds: identical
        const char* Said;        // under the table
    } cases[] = {
        {"same seeds, the same points", Wide, Wide, TChangeMethod::Paired, 5, 0, nan, nan,
         "The runs are identical in every one of the 5 series both played.\n"},
        // Differences 3 1 4 1 5: 2.8 -+ t(4) 2.776445 * sqrt(3.2 / 5).
        {"same seeds, other points", {{1, 107}, {2, 50}, {3, 200}, {4, 97}, {5, 150}}, Wide, TChangeMethod::Paired, 5, 2.8,
         0.578844, 5.021156, "paired over the 5 seeds both played, with the 95 % interval of the mean difference.\n"},
        // The same points on other seeds: the mazes differ, so only Welch's interval is fair.
        {"no seed shared", {{11, 107}, {12, 50}, {13, 200}, {14, 97}, {15, 150}}, Wide, TChangeMethod::Unpaired, 0, 2.8,
         -81.079366, 86.679366, "with Welch's 95 % interval: the runs share no seed, so their series are not paired.\n"},
        // Seeds 3 to 5 in both: differences 4 1 5, 10/3 -+ t(2) 4.302653 * sqrt(13/3 / 3).
        {"some seeds shared", {{3, 200}, {4, 97}, {5, 150}, {6, 10}, {7, 20}}, Wide, TChangeMethod::Paired, 3, 10.0 / 3,
         -1.837812, 8.504478, "paired over the 3 seeds both played (of 5 here and 5 there), with"},
        {"one seed shared", {{5, 150}, {6, 10}, {7, 20}}, Wide, TChangeMethod::Unpaired, 1, 123.6 - 60, -92.304413, 219.504413,
         "the runs share only one seed, so their series are not paired.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRunRecord before = Record(c.Before);
        const TRunRecord now = Record(c.Now);
        const TSummary summary = Summarise(now.Series, now.Games);
        TComparison comparison = CompareRuns(summary, Summarise(before.Series, before.Games));
        comparison.Earlier = "before.json";
        EXPECT_EQ(comparison.Method, c.Method);
        EXPECT_EQ(comparison.SharedSeeds, c.Shared);
        ASSERT_EQ(comparison.Seats.size(), 4u);
        const TSeatChange& first = comparison.Seats[0];
        EXPECT_TRUE(first.Matched);
        EXPECT_NEAR(first.Change.Value, c.Value, 1e-9);
        const bool identical = std::isnan(c.Low) && c.Method == TChangeMethod::Paired;
        EXPECT_EQ(first.Identical, identical);
        EXPECT_EQ(comparison.Identical(), identical);
        if (!std::isnan(c.Low)) {
            ASSERT_TRUE(first.Change.Interval);
            EXPECT_NEAR(first.Change.Interval->Low, c.Low, 1e-4);
            EXPECT_NEAR(first.Change.Interval->High, c.High, 1e-4);
        }
        // The seats that scored alike: identical when paired, a difference of 0 when not.
        EXPECT_EQ(comparison.Seats[1].Identical, c.Method == TChangeMethod::Paired);
        EXPECT_DOUBLE_EQ(comparison.Seats[1].Change.Value, 0);

        const std::string text = ReportText(TRunFacts{1, 5, 5, {}, false, 74, false, false, {}}, summary, comparison);
        EXPECT_NE(text.find(c.Said), std::string::npos) << text;
        EXPECT_EQ(text.find("identical in every series") != std::string::npos, c.Method == TChangeMethod::Paired) << text;
        const std::string json = RunToJson(TRunHeader{1, 5, false, false, "{}"}, now.Series, summary, &comparison);
        const std::string head = std::string("\"compare\": {\"earlier\":\"before.json\",\"method\":\"") + MethodName(c.Method) +
                                 "\",\"shared_seeds\":" + std::to_string(c.Shared) + ",\"identical\":" +
                                 (identical ? "true" : "false");
        EXPECT_NE(json.find(head), std::string::npos) << json;
        // A record with a comparison in it is still a record to compare against.
        std::string error;
        EXPECT_TRUE(RunFromJson(json, error)) << error;
    }
}

TEST(Change, ASeatNotThereBeforeIsNew)
{
    TRunRecord before = Record(Wide);
    for (auto& r : before.Series) {
        r.Names.pop_back();
        r.Totals.back().pop_back();
    }
    const TSummary now = Summarise(Record(Wide).Series, 74);
    const TComparison c = CompareRuns(now, Summarise(before.Series, 74));
    ASSERT_EQ(c.Seats.size(), 4u);
    EXPECT_FALSE(c.Seats[3].Matched);
    EXPECT_FALSE(c.Identical()); // a seat more is not the same run
    const std::string text = ReportText(TRunFacts{1, 5, 5, {}, false, 74, false, false, {}}, now, c);
    const std::size_t row = text.find("\n   4  Yellow ");
    ASSERT_NE(row, std::string::npos) << text;
    EXPECT_NE(text.substr(row, text.find('\n', row + 1) - row).find("  4.00       new                   -"), std::string::npos) << text;
    EXPECT_EQ(text.find("The runs are identical"), std::string::npos) << text;
    EXPECT_NE(RunToJson(TRunHeader{1, 5, false, false, "{}"}, {}, now, &c).find("{\"seat\":4,\"new\":true}"), std::string::npos);
}

TEST(Compare, OtherGamesAreRefusedAnotherKindOfSeatIsNoted)
{
    TRunRecord before;
    before.Games = 74;
    before.Kinds = {"compiled", "outside", "compiled", "compiled"};
    const struct {
        int Games;
        std::vector<int> Outside; // seats played by a program now
        const char* Refusal;
        std::vector<std::string> Notes;
    } cases[] = {
        {74, {2}, "", {}},
        {10, {2}, "--compare: before.json played 74 games per series, this run 10: the change would mostly be that (--force compares anyway)", {}},
        {74, {1, 2}, "",
         {"seat 1 was played by a compiled bot in before.json, now by an outside program: compared as one bot in two forms, as a "
          "port is meant to be"}},
        {74, {}, "",
         {"seat 2 was played by an outside program in before.json, now by a compiled bot: compared as one bot in two forms, as a "
          "port is meant to be"}},
    };
    for (const auto& c : cases) {
        TEvalOptions options;
        options.Compare = "before.json";
        options.Games = c.Games;
        for (int seat : c.Outside) options.Outside.Command[seat] = "./bot";
        const TComparable result = CheckComparable(before, options);
        EXPECT_EQ(result.Refusal, c.Refusal) << c.Games;
        EXPECT_EQ(result.Notes, c.Notes) << c.Games;
    }
}

} // namespace

// The league's parts without processes: places and ratings, the balance of the rounds, the
// adaptive schedule against round-robin on simulated entrants of known strength, the stop
// rule's looks and error, the marks of unsettled places, fault lines, journal records, names
// in the charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "league/History.h"
#include "league/Journal.h"
#include "league/League.h"
#include "league/Report.h"
#include "league/LineUpDetail.h"
#include "league/Separation.h"
#include "tests/common/HostileNames.h"

namespace {

TSeatNeeds Free(int n)
{
    TSeatNeeds needs;
    for (int i = 0; i < n; ++i) {
        needs.Fixed.push_back(0);
        needs.Group.push_back(i);
    }
    return needs;
}

// A simulated league: entrant e has skill strength[e]; a series' points are the skill plus
// noise from a generator seeded by the series' seed, so every run is the same.
struct TSimulated {
    std::vector<double> Strength;
    double Noise = 0.25;

    TSeriesResult Play(const TLeague& league, int index) const
    {
        const TSeriesJob job = league.JobOf(index);
        TSeriesResult o;
        o.Index = job.Index;
        o.Seed = job.Seed;
        o.Detail = job.Detail;
        const TLineUp& lineUp = league.LineUp(index);
        std::mt19937_64 draw(o.Seed);
        std::normal_distribution<double> noise(0, Noise);
        std::vector<std::int32_t> points;
        for (int s = 0; s < 4; ++s) points.push_back(static_cast<std::int32_t>(std::lround(1000 * (Strength[lineUp[s]] + noise(draw)))));
        o.Totals = {points};
        return o;
    }

    // Runs the league to its end, finishing the series that can run side by side in reverse
    // order, as workers may.
    void Run(TLeague& league) const
    {
        while (!league.Over()) {
            std::vector<int> running;
            for (auto i = league.Next(); i; i = league.Next()) running.push_back(*i);
            ASSERT_FALSE(running.empty());
            for (auto it = running.rbegin(); it != running.rend(); ++it) league.Finished(Play(league, *it));
        }
    }
};

std::vector<int> TopOf(const TLeague& league, int k)
{
    auto order = LeaderboardOrder(league.Standings());
    order.resize(static_cast<std::size_t>(k));
    std::sort(order.begin(), order.end());
    return order;
}

} // namespace

TEST(Rating, PlacesShareTiesAndMoveRatingsByPlace)
{
    const struct {
        std::vector<long> Points;
        std::vector<int> Places;
    } cases[] = {
        {{10, 7, 7, 3}, {1, 2, 2, 4}},
        {{5, 5, 5, 5}, {1, 1, 1, 1}},
        {{0, 100, -3, 100}, {3, 1, 4, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlacesFromPoints(c.Points), c.Places);

    TRating r[4];
    UpdateRatings({&r[0], &r[1], &r[2], &r[3]}, {1, 2, 2, 4});
    EXPECT_GT(r[0].Mu, 25);
    EXPECT_DOUBLE_EQ(r[1].Mu, r[2].Mu); // a shared place moves both alike
    EXPECT_LT(r[3].Mu, 25);
    EXPECT_NEAR(r[0].Mu + r[1].Mu + r[2].Mu + r[3].Mu, 100, 1e-9); // equal deviations: what one gains, others lose
    for (const auto& x : r) EXPECT_LT(x.Sigma, 25.0 / 3);

    TRating same[4];
    UpdateRatings({&same[0], &same[1], &same[2], &same[3]}, {1, 1, 1, 1});
    for (const auto& x : same) EXPECT_DOUBLE_EQ(x.Mu, 25);
}

// Every round: each entrant plays each seat once, no pair meets more than twice, and the
// meetings even out over rounds. With a seat-bound entrant and two entrants of one bot: the
// bound one always in its seat, the others within one over the other seats, the pair never
// together.
TEST(Schedule, RoundsBalanceSeatsAndPairs)
{
    for (int n : {4, 5, 7, 12, 13, 20}) {
        const TSeatNeeds needs = Free(n);
        TScheduleCounts all(n);
        for (int round = 0; round < 6; ++round) {
            const auto series = RoundRobinRound(needs, 42, round, &all);
            ASSERT_EQ(static_cast<int>(series.size()), n);
            TScheduleCounts counts(n);
            for (const auto& l : series) {
                EXPECT_EQ(std::set<int>(l.begin(), l.end()).size(), 4u);
                counts.Add(l);
                all.Add(l);
            }
            for (int e = 0; e < n; ++e)
                for (int s = 0; s < 4; ++s) EXPECT_EQ(counts.Seat[e][s], 1) << "n " << n << " entrant " << e;
            // Six meetings per series spread over every pair: none meets more than its share, rounded up.
            const int share = (12 + n - 2) / (n - 1);
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b) EXPECT_LE(counts.Met[a][b], share) << "n " << n;
        }
        if (n >= 7) {
            int low = 1 << 30, high = 0;
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b) {
                    low = std::min(low, all.Met[a][b]);
                    high = std::max(high, all.Met[a][b]);
                }
            // Over six rounds every pair has met, and no pair three series more than any other.
            std::printf("n %d: pairs met %d to %d times in six rounds\n", n, low, high);
            EXPECT_GT(low, 0) << "n " << n;
            EXPECT_LE(high - low, 3) << "n " << n;
        }
    }

    TSeatNeeds needs = Free(9);
    needs.Fixed[3] = 2; // Zentrax
    needs.Group[7] = needs.Group[8] = 100; // two entrants of one bot
    for (int round = 0; round < 4; ++round) {
        TScheduleCounts counts(9);
        for (const auto& l : RoundRobinRound(needs, 7, round, &counts)) {
            counts.Add(l);
            EXPECT_FALSE(std::find(l.begin(), l.end(), 7) != l.end() && std::find(l.begin(), l.end(), 8) != l.end());
        }
        EXPECT_EQ(counts.Seat[3][1], 4);
        for (int e = 0; e < 9; ++e) {
            if (e == 3) continue;
            const int a = counts.Seat[e][0], c = counts.Seat[e][2], d = counts.Seat[e][3];
            EXPECT_LE(std::max({a, c, d}) - std::min({a, c, d}), 1) << "entrant " << e;
            EXPECT_EQ(a + counts.Seat[e][1] + c + d, 4) << "entrant " << e;
        }
    }
}

// Twelve entrants of known strength: both schedules find the true top four, and over
// sixteen leagues the adaptive one needs at most half the series that whole rounds need for
// the same confidence.
TEST(Schedule, AdaptiveFindsTheTopFourInHalfTheSeries)
{
    TSimulated sim;
    for (int e = 0; e < 12; ++e) sim.Strength.push_back(0.1 * ((e * 5) % 12)); // a shuffled ladder
    const std::vector<int> trueTop = {2, 4, 7, 9}; // strengths 1.0, 0.8, 1.1, 0.9
    int counts[2] = {};
    for (int adaptive = 0; adaptive < 2; ++adaptive) {
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            TLeagueSettings s;
            s.Seed = seed * 1000;
            s.Adaptive = adaptive == 1;
            s.Confident = 4;
            s.MaxSeries = 10000;
            TLeague league(Free(12), s);
            sim.Run(league);
            EXPECT_TRUE(league.Confident());
            EXPECT_EQ(TopOf(league, 4), trueTop) << (adaptive ? "adaptive" : "rounds") << " seed " << seed;
            counts[adaptive] += league.Rated();
        }
    }
    std::printf("series to separate the top four, sixteen leagues: rounds %d, adaptive %d (%.0f %%)\n", counts[0], counts[1],
                100.0 * counts[1] / counts[0]);
    EXPECT_LE(2 * counts[1], counts[0]);
}

TEST(StopRule, LooksGrowByAQuarterAndShareTheFivePercent)
{
    std::vector<int> looks;
    for (int t = 0; t <= 60; ++t)
        if (IsLook(t, 60)) looks.push_back(t);
    EXPECT_EQ(looks, (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 12, 15, 19, 24, 30, 38, 48, 60}));
    EXPECT_EQ(LookCount(60), 15);
    EXPECT_FALSE(IsLook(61, 60));
    EXPECT_NEAR(IntervalZ(0.05), Z95, 1e-6);
    EXPECT_NEAR(IntervalZ(0.05 / 15), 2.935, 1e-3);
    EXPECT_DOUBLE_EQ(StopRuleZ(60), IntervalZ(0.05 / 15));
    // More series allowed, more looks, wider intervals; but slowly.
    EXPECT_LT(StopRuleZ(60), StopRuleZ(6000));
    EXPECT_LT(StopRuleZ(6000), 3.5);
}

// Two hundred leagues of six entrants of known strength, each stopped by --until-confident 2:
// the top two they name are the true top two in at least 95 % of them.
TEST(StopRule, NamesTheTrueTopInAtLeast95PercentOfLeagues)
{
    TSimulated sim;
    sim.Strength = {0.3, 0.0, 0.8, 0.15, 0.6, 0.0};
    const std::vector<int> trueTop = {2, 4};
    int right = 0, confident = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        TLeagueSettings s;
        s.Seed = seed * 7919;
        s.Adaptive = true;
        s.Confident = 2;
        s.MaxSeries = 400;
        TLeague league(Free(6), s);
        sim.Run(league);
        confident += league.Confident();
        right += league.Confident() && TopOf(league, 2) == trueTop;
        if (league.Confident()) {
            EXPECT_TRUE(IsLook(league.Rated(), s.MaxSeries)) << "stopped between looks: " << league.Rated();
        }
    }
    std::printf("200 leagues: %d confident, %d named the true top two\n", confident, right);
    EXPECT_GE(right, 190);
}

// Places whose intervals are not apart are marked as a run, in the table and in the line that
// says what the stop rule found.
TEST(Separation, MarksTheRunsOfPlacesNotSeparated)
{
    const struct {
        std::vector<double> Mu; // sigma 1 each, in leaderboard order
        std::vector<std::string> Marks;
        std::string Line; // RatedLine for --until-confident 3, confident
    } cases[] = {
        {{40, 30, 20, 10}, {"", "", "", ""}, "9 series rated, the top 3 separated from the rest with 95 % confidence; within them every place is settled too.\n"},
        {{40, 38, 20, 10}, {"1–2", "1–2", "", ""},
         "9 series rated, the top 3 separated from the rest with 95 % confidence; within them places 1–2 are not separated (their order is not settled).\n"},
        {{40, 38, 36, 10, 9}, {"1–3", "1–3", "1–3", "4–5", "4–5"},
         "9 series rated, the top 3 separated from the rest with 95 % confidence; within them places 1–3 are not separated (their order is not settled).\n"},
        {{40, 38, 20, 18, 10}, {"1–2", "1–2", "3–4", "3–4", ""},
         "9 series rated, the top 3 separated from the rest with 95 % confidence; within them places 1–2 are not separated (their order is not settled).\n"},
    };
    for (const auto& c : cases) {
        std::vector<TStanding> standings;
        std::vector<TEntrant> entrants;
        for (std::size_t i = 0; i < c.Mu.size(); ++i) {
            TStanding& s = standings.emplace_back();
            s.Rating = {c.Mu[i], 1.0};
            entrants.push_back({"E" + std::to_string(i + 1), "", "zentrax", static_cast<int>(i + 1)});
        }
        const auto order = LeaderboardOrder(standings);
        const auto settled = SettledBorders(RatingsOf(standings), order, Z95);
        EXPECT_EQ(OpenRunOfPlace(settled), c.Marks) << c.Mu[1];
        EXPECT_EQ(RatedLine(9, 3, true, false, settled), c.Line);
        const std::string table = LeaderboardTable(entrants, standings);
        for (std::size_t i = 0; i < c.Marks.size(); ++i) {
            const std::string row = table.substr(table.find("  E" + std::to_string(i + 1) + " "));
            const std::string end = row.substr(0, row.find('\n'));
            EXPECT_EQ(end.size() >= 14 && end.substr(end.size() - 14) == " not separated", !c.Marks[i].empty()) << end;
            if (!c.Marks[i].empty()) {
                EXPECT_NE(end.find("  " + c.Marks[i] + " not separated"), std::string::npos) << end;
            }
        }
        const bool marked = std::any_of(c.Marks.begin(), c.Marks.end(), [](const std::string& m) { return !m.empty(); });
        EXPECT_EQ(table.find("order: \"not separated\" marks") != std::string::npos, marked);
    }
    // Wider intervals leave more unsettled; the other lines of a run.
    std::vector<bool> apart = {true, true, true};
    EXPECT_EQ(RatedLine(40, 1, true, false, apart), "40 series rated, the top 1 separated from the rest with 95 % confidence.\n");
    EXPECT_EQ(RatedLine(40, 2, false, false, apart), "40 series rated, the top 2 NOT yet separated from the rest with 95 % confidence.\n");
    EXPECT_EQ(RatedLine(40, 2, false, true, apart), "40 series rated.\n");
    EXPECT_EQ(RatedLine(40, 0, false, false, apart), "40 series rated.\n");
    EXPECT_EQ(OpenRuns({false, true, false, false, true}), (std::vector<std::string>{"1–2", "3–5"}));
}

// Per program: what went wrong first, in how many series; a program that never sent its name
// is called so; compiled bots and programs without faults have no line.
TEST(FaultLines, SayWhatWentWrongFirstPerProgram)
{
    std::vector<TEntrant> entrants = {{"Bot", "", "zentrax", 1}, {"Crash", "./crash", "", 2},
                                      {"Mute", "/bin/false", "", 3}, {"Slow", "./slow", "", 4}, {"Fine", "./fine", "", 5},
                                      {"Quiet", "/bin/true --x", "", 6}};
    std::vector<TStanding> standings(entrants.size());
    for (std::size_t i = 0; i < standings.size(); ++i) {
        standings[i].Rating.Mu = 40.0 - static_cast<double>(i); // rows in this order
        standings[i].Series = 5;
    }
    standings[1].SentName = "Crashy";
    standings[1].FaultySeries = 2;
    standings[1].ProgramEnds = 2;
    standings[1].FirstFault = TFirstFault{3, 1003, TSeatFault{2, 0, 0, true, 2, 5, "SIGSEGV (Segmentation fault)"}};
    standings[2].SentName = "/bin/false";
    standings[2].FaultySeries = 5;
    standings[2].ProgramEnds = 5;
    standings[2].FirstFault = TFirstFault{0, 1000, TSeatFault{1, 1, 1, true, 0, 0, "exit status 1"}};
    standings[3].SentName = "Slow";
    standings[3].FaultySeries = 1;
    standings[3].FirstFault = TFirstFault{4, 1004, TSeatFault{3, 7, 12, false, 0, 0, ""}};
    standings[4].SentName = "Fine";
    standings[5].SentName = "/bin/true --x";
    EXPECT_EQ(FaultLines(entrants, standings),
              "Crash: faults in 2 of 5 series, the program ended in 2; first: series 3 (seed 1003), game 2, turn 5, the program ended: SIGSEGV (Segmentation fault)\n"
              "Mute (never sent its name): faults in 5 of 5 series, the program ended in 5; first: series 0 (seed 1000), at its start, the program ended: exit status 1\n"
              "Slow: faults in 1 of 5 series, the program ended in 0; first: series 4 (seed 1004), game 7, turn 12, no valid answer in time\n"
              "Quiet (never sent its name): no faults in 5 series\n");
}

// The faults of a series reach the standings and come back from the journal; a record
// written before names and faults were kept still reads.
TEST(Journal, FaultsAndNamesReadBackAndOlderRecordsStillRead)
{
    TSeriesResult a;
    a.Index = 0;
    a.Seed = 50;
    a.Detail = "0 1 2 3";
    a.Names = {"Zentrax", "Crashy", "/bin/false", "Biflak", "h1", "h2", "h3", "h4"};
    a.Totals = {{10, 20, 0, 30, 0, 0, 0, 0}};
    a.BadTurns = {-1, 3, 40, -1, -1, -1, -1, -1};
    a.Ended = {0, 1, 1, 0, 0, 0, 0, 0};
    a.Faults = {TSeatFault{2, 1, 9, true, 1, 9, "exit status 3"}, TSeatFault{3, 1, 1, true, 0, 0, "exit status 1"}};
    const std::string header = JournalHeader("{\"league\":1}");
    const TJournal j = ReadJournal(header + JournalRecord(a), "{\"league\":1}");
    ASSERT_EQ(j.Series.size(), 1u);
    EXPECT_EQ(j.Series[0].Names, (std::vector<std::string>{"Zentrax", "Crashy", "/bin/false", "Biflak"}));
    EXPECT_EQ(j.Series[0].Faults, a.Faults);

    std::vector<TStanding> fresh(4), resumed(4);
    ApplyOutcome(fresh, {0, 1, 2, 3}, a);
    ApplyOutcome(resumed, {0, 1, 2, 3}, j.Series[0]);
    for (std::size_t e = 0; e < 4; ++e) {
        EXPECT_EQ(resumed[e].FaultySeries, fresh[e].FaultySeries);
        EXPECT_EQ(resumed[e].SentName, fresh[e].SentName);
        EXPECT_EQ(resumed[e].FirstFault.has_value(), fresh[e].FirstFault.has_value());
    }
    EXPECT_EQ(fresh[1].FaultySeries, 1);
    EXPECT_EQ(fresh[1].FirstFault->Fault.Ending, "exit status 3");
    EXPECT_EQ(fresh[2].SentName, "/bin/false");
    EXPECT_FALSE(fresh[0].FirstFault);

    const std::string older = "{\"series\":0,\"seed\":50,\"lineup\":[0,1,2,3],\"points\":[10,20,0,30],\"bad\":[-1,3,40,-1],\"ended\":[0,1,1,0]}\n";
    const TJournal old = ReadJournal(header + older, "{\"league\":1}");
    ASSERT_EQ(old.Error, "");
    ASSERT_EQ(old.Series.size(), 1u);
    EXPECT_EQ(old.Series[0].Points(), (std::vector<std::int32_t>{10, 20, 0, 30}));
    EXPECT_TRUE(old.Series[0].Faults.empty());
}

TEST(League, ResultsRateInSeriesOrderWhateverOrderTheyArrive)
{
    TSimulated sim;
    sim.Strength = {0.3, 0.1, 0.5, 0.2, 0.4, 0.0};
    TLeagueSettings s;
    s.Seed = 9;
    s.Adaptive = true;
    s.Confident = 2;
    s.MaxSeries = 60;
    TLeague inOrder(Free(6), s), reversed(Free(6), s);
    while (!inOrder.Over())
        for (auto i = inOrder.Next(); i; i = inOrder.Next()) inOrder.Finished(sim.Play(inOrder, *i));
    sim.Run(reversed);
    ASSERT_EQ(inOrder.Rated(), reversed.Rated());
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(inOrder.Standings()[e].Rating.Mu, reversed.Standings()[e].Rating.Mu);
        EXPECT_EQ(inOrder.Standings()[e].Series, reversed.Standings()[e].Series);
    }
}

TEST(Journal, RecordsReadBackAndACutLastRecordIsNoticed)
{
    // A worker's result, as it comes back: eight seats, of which the league keeps four.
    TSeriesResult a;
    a.Index = 3;
    a.Seed = 18446744073709551615ULL;
    a.Detail = "4 1 0 2";
    a.Totals = {{1, 2, 3, 4, 5, 6, 7, 8}, {1200, -3, 0, 2500, 9, 9, 9, 9}};
    a.BadTurns = {-1, 7, -1, 0, -1, -1, -1, -1};
    a.Ended = {0, 1, 0, 0, 0, 0, 0, 0};
    TSeriesResult b;
    b.Index = 4;
    b.Detail = "0 1 2 3";
    b.Failed = true;
    b.Failure = "SIGSEGV (Segmentation fault)";
    const std::string whole = JournalHeader("{\"league\":1}") + JournalRecord(a) + JournalRecord(b);
    const TJournal j = ReadJournal(whole, "{\"league\":1}");
    ASSERT_EQ(j.Error, "");
    ASSERT_EQ(j.Series.size(), 2u);
    EXPECT_EQ(j.Series[0].Seed, a.Seed);
    EXPECT_EQ(j.Series[0].Detail, a.Detail);
    EXPECT_EQ(j.Series[0].Points(), (std::vector<std::int32_t>{1200, -3, 0, 2500}));
    EXPECT_EQ(j.Series[0].BadTurns, (std::vector<int>{-1, 7, -1, 0}));
    EXPECT_EQ(j.Series[0].Ended, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(j.Series[1].Detail, b.Detail);
    EXPECT_TRUE(j.Series[1].Failed);
    EXPECT_EQ(j.Series[1].Failure, b.Failure);
    EXPECT_FALSE(j.TornEnd);

    for (std::size_t cut = whole.size() - JournalRecord(b).size() + 1; cut < whole.size(); cut += 7) {
        const TJournal torn = ReadJournal(whole.substr(0, cut), "{\"league\":1}");
        EXPECT_EQ(torn.Error, "");
        EXPECT_TRUE(torn.TornEnd);
        EXPECT_EQ(torn.Series.size(), 1u);
        EXPECT_EQ(torn.GoodBytes, whole.size() - JournalRecord(b).size());
    }
    EXPECT_NE(ReadJournal(whole, "{\"league\":2}").Error, "");
}

// Names are text of the chart, never markup: each shows escaped and whole in its row.
TEST(LeagueChart, HostileNamesShowAsTextOnly)
{
    const std::vector<std::string>& names = HostileNames();
    std::vector<TEntrant> entrants;
    std::vector<TStanding> standings;
    for (std::size_t i = 0; i < names.size(); ++i) {
        entrants.push_back({names[i], "true", "", static_cast<int>(i + 1)});
        standings.emplace_back().Rating.Mu = 30.0 - static_cast<double>(i); // rows in this order
    }
    const std::string svg = LeaguePlotSvg(entrants, standings, 4);
    // The history chart labels the lines with the same names.
    TSimulated sim;
    sim.Strength = {0.5, 0.4, 0.3, 0.2, 0.1};
    TLeagueSettings s;
    s.Seed = 3;
    s.Rounds = 2;
    s.MaxSeries = 10;
    TLeague league(Free(5), s);
    sim.Run(league);
    const std::string history = HistorySvg(entrants, league);
    EXPECT_EQ(RatingHistory(league, 5).size(), 11u); // the start and after each series
    EXPECT_EQ(history.find("<!--"), std::string::npos);
    EXPECT_EQ(history.find("<svg onload"), std::string::npos);
    EXPECT_NE(history.find("&lt;/script&gt;</text>"), std::string::npos);
    EXPECT_NE(history.find(names[3] + "</text>"), std::string::npos);
    const std::pair<std::string, std::string> shown[] = {
        {"1. &lt;!--&lt;script&gt;</text>", "<!--"},
        {"2. &lt;/script&gt;</text>", "</script"},
        {"3. &lt;svg onload=alert(1)&gt;</text>", "<svg onload"},
        {"4. " + names[3] + "</text>", ""},
        {"5. " + names[4] + "</text>", ""},
    };
    for (const auto& [text, markup] : shown) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
        if (!markup.empty()) {
            EXPECT_EQ(svg.find(markup), std::string::npos) << markup;
        }
    }
}

// The league's parts without processes: places and ratings, the balance of the rounds, the
// adaptive schedule against round-robin on simulated entrants of known strength, journal
// records, names in the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "league/Journal.h"
#include "league/League.h"
#include "league/Report.h"
#include "league/LineUpDetail.h"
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

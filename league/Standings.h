#pragma once
// What the league knows of every entrant: its rating and the plain counts of its series.
#include <string>
#include <vector>

#include "league/Rating.h"
#include "league/Schedule.h"

struct TStanding {
    TRating Rating;
    int Series = 0;
    long PlaceSum = 0;
    long PointsSum = 0;
    int Firsts = 0;      // first places, shared ones included
    long BadTurns = 0;   // turns its program answered 0 for want of a valid answer in time
    int ProgramEnds = 0; // series in which its program ended before the series did

    double MeanPlace() const { return Series ? static_cast<double>(PlaceSum) / Series : 0; }
    double MeanPoints() const { return Series ? static_cast<double>(PointsSum) / Series : 0; }
};

// One finished series as the league keeps it: the line-up and per seat its points and, for
// programs, bad turns and whether it ended early.
struct TSeriesOutcome {
    int Index = 0; // 0 for the first series of the league
    std::uint64_t Seed = 0;
    TLineUp LineUp{};
    bool Failed = false;
    std::string Failure;
    std::array<long, 4> Points{};
    std::array<int, 4> BadTurns{-1, -1, -1, -1}; // -1: a compiled bot
    std::array<int, 4> Ended{};
};

// Places the four by their points and updates their ratings and counts. A failed series
// changes nothing.
void ApplyOutcome(std::vector<TStanding>& standings, const TSeriesOutcome& outcome);

// The entrants in leaderboard order: mu - 3 sigma, the highest first; ties by mu, then by
// the entrants file's order.
std::vector<int> LeaderboardOrder(const std::vector<TStanding>& standings);

std::vector<TRating> RatingsOf(const std::vector<TStanding>& standings);

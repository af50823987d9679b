#pragma once
// What the league knows of every entrant: its rating and the plain counts of its series.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesResult.h"
#include "league/Rating.h"
#include "league/Schedule.h"

// Where an entrant's program first went wrong: the series, and the fault of its seat there.
struct TFirstFault {
    int Series = 0;
    std::uint64_t Seed = 0;
    TSeatFault Fault;
};

struct TStanding {
    TRating Rating;
    int Series = 0;
    long PlaceSum = 0;
    long PointsSum = 0;
    int Firsts = 0;      // first places, shared ones included
    long BadTurns = 0;   // turns its program answered 0 for want of a valid answer in time
    int ProgramEnds = 0; // series in which its program ended before the series did
    int FaultySeries = 0; // series with a bad turn or a program end
    std::optional<TFirstFault> FirstFault;
    std::string SentName; // the name its seat had in its first series; empty: not known

    double MeanPlace() const { return Series ? static_cast<double>(PlaceSum) / Series : 0; }
    double MeanPoints() const { return Series ? static_cast<double>(PointsSum) / Series : 0; }
};

// Places the four of lineUp by the points of seats 1 to 4 and updates their ratings and
// counts. A failed series changes nothing.
void ApplyOutcome(std::vector<TStanding>& standings, const TLineUp& lineUp, const TSeriesResult& result);

// The entrants in leaderboard order: mu - 3 sigma, the highest first; ties by mu, then by
// the entrants file's order.
std::vector<int> LeaderboardOrder(const std::vector<TStanding>& standings);

std::vector<TRating> RatingsOf(const std::vector<TStanding>& standings);

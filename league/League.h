#pragma once
// The league's course: which series comes next, with which line-up, and when the league is
// over. Results are rated in the order of the series, whatever order they finish in, and
// each line-up is chosen from the ratings of a fixed set of earlier series, so the same
// seed gives the same league on any number of workers and after any interruption.
#include <map>
#include <optional>
#include <vector>

#include "batch/SeriesJob.h"
#include "batch/SeriesResult.h"
#include "league/Schedule.h"
#include "league/Standings.h"

struct TLeagueSettings {
    std::uint64_t Seed = 0;
    bool Adaptive = false;      // the adaptive schedule, else whole rounds
    int Confident = 0;          // stop when the top K are separated; 0: never
    int Rounds = 3;             // whole rounds to play without --until-confident
    int MaxSeries = 0;          // never more series than this
};

// The adaptive schedule picks series i from the ratings after series 0 .. i - Lag - 1, so
// that up to Lag + 1 series can run side by side.
constexpr int AdaptiveLag = 3;

class TLeague {
public:
    TLeague(const TSeatNeeds& needs, const TLeagueSettings& settings);

    // The series to start now, if any: its line-up is known and it has no result yet.
    std::optional<int> Next();
    const TLineUp& LineUp(int index) const { return lineUps_[static_cast<std::size_t>(index)]; }
    // The job of series index: its seed and its line-up as the detail.
    TSeriesJob JobOf(int index) const;

    // A series ended. Rates every series that is next in order. False when its line-up (the
    // result's detail) is not the one this league gives that series (a journal of another league).
    bool Finished(const TSeriesResult& result);

    bool Over() const { return over_; }
    bool Confident() const { return confident_; }
    // The z the league judges its order by (TopSeparated): the stop rule's, larger
    // the more looks it has (Separation.h); Z95 for a league of fixed length, which looks
    // only at its end.
    double Z() const;
    int Rated() const { return rated_; }
    // How many series the league plays at most from here (the whole plan when it is fixed).
    int Planned() const;
    const std::vector<TStanding>& Standings() const { return standings_; }
    // The series rated so far, in order.
    const std::vector<TSeriesResult>& History() const { return history_; }
    bool HasResult(int index) const { return results_.count(index) != 0; }

private:
    TSeatNeeds needs_;
    TLeagueSettings settings_;
    int entrants_;
    std::vector<TStanding> standings_;
    std::vector<TLineUp> lineUps_; // decided so far
    std::vector<int> pending_;     // per entrant: decided series not yet rated
    TScheduleCounts counts_;
    std::map<int, TSeriesResult> results_; // ended, not yet rated
    std::vector<TSeriesResult> history_;
    int started_ = 0; // series handed out by Next (or found already finished)
    int rated_ = 0;
    bool over_ = false;
    bool confident_ = false;

    void Decide();
    int Limit() const;
};

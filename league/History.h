#pragma once
// How every entrant's rating moved over the league: replayed from the series rated, in
// their order, and drawn as a chart.
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/League.h"

struct TRatingsAt {
    int Series = 0;               // series rated before these ratings
    std::vector<TRating> Ratings; // per entrant
};

// The ratings at the start and after series, at most `samples` of them spread evenly, the
// last always among them.
std::vector<TRatingsAt> RatingHistory(const TLeague& league, int entrants, int samples = 300);

// Every entrant's mu as a line over the series, mu +- sigma as a band around it, labelled
// with its place on the leaderboard.
std::string HistorySvg(const std::vector<TEntrant>& entrants, const TLeague& league);

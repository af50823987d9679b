/*
 * Keeps the running record of each entrant and ranks the entrants by it. ApplyOutcome takes one
 * series result, turns points into places, passes the four ratings to UpdateRatings together and
 * then adds to the counts. LeaderboardOrder and RatingsOf only read the standings: the first
 * returns indexes into them, the second the ratings in the standings' own order.
 */
#include "league/Standings.h"

#include <algorithm>
#include <numeric>

namespace {

// A seat's count, or its value for a compiled bot where no seat was played from outside.
int SeatCount(const std::vector<int>& counts, int seat, int none)
{
    return seat < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(seat)] : none;
}

} // namespace

void ApplyOutcome(std::vector<TStanding>& standings, const TLineUp& lineUp, const TSeriesResult& o)
{
    if (o.Failed) return;
    const std::vector<std::int32_t> all = o.Points();
    std::vector<long> points(4, 0);
    // Seats without points in the result stay at 0 and are still placed.
    for (std::size_t s = 0; s < 4 && s < all.size(); ++s) points[s] = all[s];
    const std::vector<int> place = PlacesFromPoints(points);
    std::vector<TRating*> ratings;
    // Pointers into standings, so the new ratings land in place; the vector must not grow before
    // UpdateRatings is done.
    for (int s = 0; s < 4; ++s) ratings.push_back(&standings[static_cast<std::size_t>(lineUp[s])].Rating);
    UpdateRatings(ratings, place);
    for (int s = 0; s < 4; ++s) {
        TStanding& st = standings[static_cast<std::size_t>(lineUp[s])];
        ++st.Series;
        st.PlaceSum += place[static_cast<std::size_t>(s)];
        st.PointsSum += points[static_cast<std::size_t>(s)];
        // The comparison adds 1 or 0, so entrants that share place 1 each gain a first.
        st.Firsts += place[static_cast<std::size_t>(s)] == 1;
        // The -1 stands for a seat without a count and, like 0, adds nothing.
        if (const int bad = SeatCount(o.BadTurns, s, -1); bad > 0) st.BadTurns += bad;
        st.ProgramEnds += SeatCount(o.Ended, s, 0) != 0;
        for (const TSeatFault& f : o.Faults) {
            // Faults number seats from 1 while s runs from 0: the entrant at s = 2 takes the
            // faults of seat 3.
            if (f.Seat != s + 1) continue;
            ++st.FaultySeries;
            if (!st.FirstFault) st.FirstFault = TFirstFault{o.Index, o.Seed, f};
        }
        // Once a name that is not empty is stored, later series leave it alone.
        if (st.SentName.empty() && s < static_cast<int>(o.Names.size())) st.SentName = o.Names[static_cast<std::size_t>(s)];
    }
}

std::vector<int> LeaderboardOrder(const std::vector<TStanding>& standings)
{
    std::vector<int> order(standings.size());
    std::iota(order.begin(), order.end(), 0);
    // Entrants equal in both values keep their index order only because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TRating& ra = standings[static_cast<std::size_t>(a)].Rating;
        const TRating& rb = standings[static_cast<std::size_t>(b)].Rating;
        if (ra.Conservative() != rb.Conservative()) return ra.Conservative() > rb.Conservative();
        return ra.Mu > rb.Mu;
    });
    return order;
}

std::vector<TRating> RatingsOf(const std::vector<TStanding>& standings)
{
    std::vector<TRating> r;
    for (const auto& s : standings) r.push_back(s.Rating);
    return r;
}

#include "league/Standings.h"

#include <algorithm>
#include <numeric>

void ApplyOutcome(std::vector<TStanding>& standings, const TSeriesOutcome& o)
{
    if (o.Failed) return;
    const std::vector<long> points(o.Points.begin(), o.Points.end());
    const std::vector<int> place = PlacesFromPoints(points);
    std::vector<TRating*> ratings;
    for (int s = 0; s < 4; ++s) ratings.push_back(&standings[static_cast<std::size_t>(o.LineUp[s])].Rating);
    UpdateRatings(ratings, place);
    for (int s = 0; s < 4; ++s) {
        TStanding& st = standings[static_cast<std::size_t>(o.LineUp[s])];
        ++st.Series;
        st.PlaceSum += place[static_cast<std::size_t>(s)];
        st.PointsSum += o.Points[static_cast<std::size_t>(s)];
        st.Firsts += place[static_cast<std::size_t>(s)] == 1;
        if (o.BadTurns[static_cast<std::size_t>(s)] > 0) st.BadTurns += o.BadTurns[static_cast<std::size_t>(s)];
        st.ProgramEnds += o.Ended[static_cast<std::size_t>(s)] != 0;
    }
}

std::vector<int> LeaderboardOrder(const std::vector<TStanding>& standings)
{
    std::vector<int> order(standings.size());
    std::iota(order.begin(), order.end(), 0);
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

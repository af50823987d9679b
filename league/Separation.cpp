/*
 * Works out when the league may look at its ratings, how wide an interval each look needs, and
 * which places are still open. IsLook and LookCount step through the same NextLook sequence and
 * must stay in step, because StopRuleZ splits the error over exactly the looks that IsLook admits.
 * The flags of SettledBorders feed OpenRunOfPlace, whose labels OpenRuns thins out.
 */
#include "league/Separation.h"

#include <algorithm>
#include <cmath>

#include "league/Schedule.h"

namespace {

// The max keeps the sequence moving from 0, where the product stays 0; from 5 it gives ceil(6.25)
// = 7.
int NextLook(int series) { return std::max(series + 1, static_cast<int>(std::ceil(series * 1.25))); }

} // namespace

bool IsLook(int series, int maxSeries)
{
    if (series == maxSeries) return true;
    int look = 1;
    while (look < series) look = NextLook(look);
    return look == series && series < maxSeries;
}

int LookCount(int maxSeries)
{
    int count = 1; // maxSeries itself
    // For maxSeries 10 this counts 1, 2, 3, 4, 5, 7 and 9, so 8 looks in all and a share of
    // 0.00625 each.
    for (int look = 1; look < maxSeries; look = NextLook(look)) ++count;
    return count;
}

double IntervalZ(double share)
{
    // The z whose two tails hold the share: erfc(z / sqrt 2) = share, by bisection (erfc falls).
    double low = 0, high = 40;
    for (int i = 0; i < 200 && high - low > 1e-12; ++i) {
        const double mid = (low + high) / 2;
        (std::erfc(mid / std::sqrt(2.0)) > share ? low : high) = mid;
    }
    return (low + high) / 2;
}

double StopRuleZ(int maxSeries) { return IntervalZ(0.05 / LookCount(maxSeries)); }

std::vector<bool> SettledBorders(const std::vector<TRating>& ratings, const std::vector<int>& order, double z)
{
    std::vector<bool> settled;
    for (int k = 1; k < static_cast<int>(order.size()); ++k) settled.push_back(TopSeparated(ratings, order, k, z));
    return settled;
}

std::vector<std::string> OpenRunOfPlace(const std::vector<bool>& settled)
{
    std::vector<std::string> of(settled.size() + 1);
    for (std::size_t a = 0; a < of.size();) {
        // One more place than borders: flags {open, settled} label the first two places "1–2" and
        // leave the third empty, as its run has length one.
        std::size_t b = a;
        while (b < settled.size() && !settled[b]) ++b;
        for (std::size_t p = a; b > a && p <= b; ++p) of[p] = std::to_string(a + 1) + "\u2013" + std::to_string(b + 1);
        a = b + 1;
    }
    return of;
}

std::vector<std::string> OpenRuns(const std::vector<bool>& settled)
{
    std::vector<std::string> runs;
    // The places of a run are adjacent, so comparing with the last label is enough to drop
    // repeats.
    for (const auto& run : OpenRunOfPlace(settled))
        if (!run.empty() && (runs.empty() || runs.back() != run)) runs.push_back(run);
    return runs;
}

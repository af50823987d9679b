#include "league/Schedule.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

namespace {

// The distance of every seat in the round's circle: for enough entrants the differences of
// 0, 1, 4 and 6 are all unlike (a Golomb ruler), so no two entrants meet twice in a round.
std::array<int, 4> Offsets(int n)
{
    if (n >= 13) return {0, 1, 4, 6};
    return {0, 1, 2, 3};
}

bool Conflicts(const TSeatNeeds& needs, const TLineUp& l)
{
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            if (needs.Group[l[a]] == needs.Group[l[b]]) return true;
            if (needs.Fixed[l[a]] != 0 && needs.Fixed[l[a]] == needs.Fixed[l[b]]) return true;
        }
    return false;
}

// Puts every bound entrant into its seat by swapping within the line-up.
void HonourFixedSeats(const TSeatNeeds& needs, TLineUp& l)
{
    for (int s = 0; s < 4; ++s) {
        const int want = needs.Fixed[l[s]];
        if (want != 0 && want != s + 1) std::swap(l[s], l[want - 1]);
    }
}

} // namespace

bool CanSeatFour(const TSeatNeeds& needs)
{
    std::set<int> groups;
    for (int g : needs.Group) groups.insert(g);
    return groups.size() >= 4;
}

std::vector<TLineUp> RoundRobinRound(const TSeatNeeds& needs, std::uint64_t seed, int round)
{
    const int n = static_cast<int>(needs.Group.size());
    const auto offsets = Offsets(n);
    std::mt19937_64 draw(seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(round + 1)));
    std::vector<int> order(static_cast<std::size_t>(n));
    std::vector<TLineUp> best;
    int bestConflicts = std::numeric_limits<int>::max();
    // A drawn order in which two entrants of one group would meet is drawn again; after a
    // few hundred tries the order with the fewest such series is taken and those are mended.
    for (int attempt = 0; attempt < 400 && bestConflicts > 0; ++attempt) {
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), draw);
        std::vector<TLineUp> series;
        int conflicts = 0;
        for (int j = 0; j < n; ++j) {
            TLineUp l;
            for (int s = 0; s < 4; ++s) l[static_cast<std::size_t>(s)] = order[static_cast<std::size_t>((j + offsets[s]) % n)];
            conflicts += Conflicts(needs, l);
            series.push_back(l);
        }
        if (conflicts < bestConflicts) {
            bestConflicts = conflicts;
            best = series;
        }
    }
    for (TLineUp& l : best) {
        // Mending: a clashing entrant gives its place to the nearest entrant that fits.
        for (int s = 0; s < 4 && Conflicts(needs, l); ++s)
            for (int e = 0; e < n; ++e) {
                TLineUp tried = l;
                if (std::find(l.begin(), l.end(), e) != l.end()) continue;
                tried[static_cast<std::size_t>(s)] = e;
                if (!Conflicts(needs, tried)) {
                    l = tried;
                    break;
                }
            }
        HonourFixedSeats(needs, l);
    }
    return best;
}

TScheduleCounts::TScheduleCounts(int entrants)
    : Seat(static_cast<std::size_t>(entrants), {0, 0, 0, 0}),
      Met(static_cast<std::size_t>(entrants), std::vector<int>(static_cast<std::size_t>(entrants), 0))
{
}

void TScheduleCounts::Add(const TLineUp& l)
{
    for (int s = 0; s < 4; ++s) {
        ++Seat[static_cast<std::size_t>(l[s])][static_cast<std::size_t>(s)];
        for (int t = 0; t < 4; ++t)
            if (t != s) ++Met[static_cast<std::size_t>(l[s])][static_cast<std::size_t>(l[t])];
    }
}

bool TopSeparated(const std::vector<TRating>& ratings, const std::vector<int>& order, int k)
{
    if (k <= 0 || k >= static_cast<int>(order.size())) return true;
    double lowTop = std::numeric_limits<double>::max(), highRest = std::numeric_limits<double>::lowest();
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const TRating& r = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (i < k) lowTop = std::min(lowTop, r.Mu - Z95 * r.Sigma);
        else highRest = std::max(highRest, r.Mu + Z95 * r.Sigma);
    }
    return lowTop > highRest;
}

TLineUp SeatFour(const TSeatNeeds& needs, const std::array<int, 4>& chosen, const TScheduleCounts& counts)
{
    std::array<int, 4> perm = {0, 1, 2, 3};
    TLineUp best = chosen;
    long bestCost = std::numeric_limits<long>::max();
    do {
        TLineUp l;
        long cost = 0;
        for (int s = 0; s < 4; ++s) {
            const int e = chosen[static_cast<std::size_t>(perm[static_cast<std::size_t>(s)])];
            l[static_cast<std::size_t>(s)] = e;
            const int fixed = needs.Fixed[static_cast<std::size_t>(e)];
            if (fixed != 0 && fixed != s + 1) cost += 1L << 40;
            // Squares: the seat played least is worth the most.
            const long c = counts.Seat[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
            cost += c * c;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = l;
        }
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

TLineUp AdaptiveLineUp(const TSeatNeeds& needs, const std::vector<TRating>& ratings, const std::vector<int>& order, int k,
                       const std::vector<int>& pending, const TScheduleCounts& counts)
{
    const int n = static_cast<int>(order.size());
    k = std::clamp(k, 1, n - 1);
    double lowTop = std::numeric_limits<double>::max(), highRest = std::numeric_limits<double>::lowest();
    for (int i = 0; i < n; ++i) {
        const TRating& r = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (i < k) lowTop = std::min(lowTop, r.Mu - Z95 * r.Sigma);
        else highRest = std::max(highRest, r.Mu + Z95 * r.Sigma);
    }
    // The border between place k and k + 1.
    const TRating& kth = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])];
    const TRating& next = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
    const double border = (kth.Mu + next.Mu) / 2;
    struct TCandidate {
        double Priority;
        int Entrant;
    };
    std::vector<TCandidate> candidates;
    for (int i = 0; i < n; ++i) {
        const int e = order[static_cast<std::size_t>(i)];
        const TRating& r = ratings[static_cast<std::size_t>(e)];
        const bool open = i < k ? r.Mu - Z95 * r.Sigma <= highRest : r.Mu + Z95 * r.Sigma >= lowTop;
        // An open entrant's priority is its deviation (its interval is what a series narrows);
        // a settled one is only a sparring partner, the nearer to the border the better.
        double priority = open ? 1000 + r.Sigma : 1000 / (1 + std::abs(r.Mu - border) / std::max(r.Sigma, 1e-9));
        priority /= 1 + 0.5 * pending[static_cast<std::size_t>(e)];
        candidates.push_back({priority, e});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.Priority > b.Priority; });
    std::array<int, 4> chosen{};
    int taken = 0;
    std::vector<int> seatTaken(5, 0);
    for (const auto& c : candidates) {
        if (taken == 4) break;
        bool fits = true;
        for (int t = 0; t < taken; ++t) {
            const int o = chosen[static_cast<std::size_t>(t)];
            if (needs.Group[static_cast<std::size_t>(o)] == needs.Group[static_cast<std::size_t>(c.Entrant)]) fits = false;
        }
        const int fixed = needs.Fixed[static_cast<std::size_t>(c.Entrant)];
        if (fixed != 0 && seatTaken[static_cast<std::size_t>(fixed)]) fits = false;
        if (!fits) continue;
        if (fixed != 0) seatTaken[static_cast<std::size_t>(fixed)] = 1;
        chosen[static_cast<std::size_t>(taken++)] = c.Entrant;
    }
    return SeatFour(needs, chosen, counts);
}

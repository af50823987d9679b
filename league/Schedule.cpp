#include "league/Schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

namespace {

// The distance of every seat in the round's circle. Two entrants meet as often as the
// distance between them is a difference of two offsets, so the offsets spread those
// differences as evenly as they can: for 13 entrants and more, the six differences of 0, 1,
// 4 and 6 are all unlike (a Golomb ruler) and no two entrants meet twice in a round; fewer
// entrants get the best set found by trying them all.
std::array<int, 4> Offsets(int n)
{
    if (n >= 13) return {0, 1, 4, 6};
    std::array<int, 4> best = {0, 1, 2, 3};
    int bestWorst = 1 << 30;
    for (int a = 1; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c) {
                const int o[4] = {0, a, b, c};
                std::vector<int> met(static_cast<std::size_t>(n), 0); // by distance around the circle
                for (int i = 0; i < 4; ++i)
                    for (int j = i + 1; j < 4; ++j) {
                        const int d = o[j] - o[i];
                        ++met[static_cast<std::size_t>(std::min(d, n - d))];
                    }
                // A distance of n / 2 reaches each pair from both sides.
                if (n % 2 == 0) met[static_cast<std::size_t>(n / 2)] *= 2;
                const int worst = *std::max_element(met.begin(), met.end());
                if (worst < bestWorst) {
                    bestWorst = worst;
                    best = {0, a, b, c};
                }
            }
    return best;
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

std::vector<TLineUp> RoundRobinRound(const TSeatNeeds& needs, std::uint64_t seed, int round, const TScheduleCounts* before)
{
    const int n = static_cast<int>(needs.Group.size());
    const auto offsets = Offsets(n);
    std::mt19937_64 draw(seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(round + 1)));
    // The cost of an order: first the series that seat two entrants of one group together,
    // then how often the pairs that meet met before. Adding a meeting to a pair that met m
    // times adds 2m + 1 to the sum of squared meetings, so the least cost evens them out.
    auto build = [&](const std::vector<int>& order) {
        std::vector<TLineUp> series;
        for (int j = 0; j < n; ++j) {
            TLineUp l;
            for (int s = 0; s < 4; ++s) l[static_cast<std::size_t>(s)] = order[static_cast<std::size_t>((j + offsets[s]) % n)];
            series.push_back(l);
        }
        return series;
    };
    auto cost = [&](const std::vector<TLineUp>& series) {
        std::pair<int, long> c{0, 0};
        for (const TLineUp& l : series) {
            c.first += Conflicts(needs, l);
            if (before != nullptr)
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b) c.second += before->Met[static_cast<std::size_t>(l[a])][static_cast<std::size_t>(l[b])];
        }
        return c;
    };
    // Swaps of two places in the circle, kept when they cost no more, from a few drawn
    // starting orders.
    std::vector<int> order(static_cast<std::size_t>(n)), bestOrder;
    std::pair<int, long> bestCost{std::numeric_limits<int>::max(), 0};
    std::uniform_int_distribution<int> place(0, n - 1);
    for (int start = 0; start < 6; ++start) {
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), draw);
        std::pair<int, long> current = cost(build(order));
        for (int attempt = 0; attempt < 1000 && (current.first > 0 || current.second > 0); ++attempt) {
            const int a = place(draw), b = place(draw);
            if (a == b) continue;
            std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
            const auto c = cost(build(order));
            if (c <= current) current = c;
            else std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
        }
        if (current < bestCost) {
            bestCost = current;
            bestOrder = order;
        }
    }
    order = bestOrder;
    std::vector<TLineUp> best = build(order);
    // A clash left (few groups can make every order clash) is mended by swapping the entrant
    // with the one in the same seat of another series: both keep their seat counts.
    for (std::size_t j = 0; j < best.size(); ++j)
        for (int s = 0; s < 4 && Conflicts(needs, best[j]); ++s)
            for (std::size_t other = 0; other < best.size(); ++other) {
                if (other == j) continue;
                TLineUp a = best[j], b = best[other];
                std::swap(a[static_cast<std::size_t>(s)], b[static_cast<std::size_t>(s)]);
                if (std::set<int>(a.begin(), a.end()).size() < 4 || std::set<int>(b.begin(), b.end()).size() < 4) continue;
                if (Conflicts(needs, a) || Conflicts(needs, b)) continue;
                best[j] = a;
                best[other] = b;
                break;
            }
    for (TLineUp& l : best) HonourFixedSeats(needs, l);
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

bool TopSeparated(const std::vector<TRating>& ratings, const std::vector<int>& order, int k, double z)
{
    const int n = static_cast<int>(order.size());
    if (k <= 0 || k >= n) return true;
    for (int i = 0; i < k; ++i)
        for (int j = k; j < n; ++j) {
            const TRating& a = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
            const TRating& b = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])];
            if (a.Mu - b.Mu <= z * std::sqrt(a.Sigma * a.Sigma + b.Sigma * b.Sigma)) return false;
        }
    return true;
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
                       const std::vector<int>& pending, const TScheduleCounts& counts, double z)
{
    const int n = static_cast<int>(order.size());
    k = std::clamp(k, 1, n - 1);
    double lowTop = std::numeric_limits<double>::max(), highRest = std::numeric_limits<double>::lowest();
    for (int i = 0; i < n; ++i) {
        const TRating& r = ratings[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (i < k) lowTop = std::min(lowTop, r.Mu - z * r.Sigma);
        else highRest = std::max(highRest, r.Mu + z * r.Sigma);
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
        // How far its interval reaches across the border: the top k must end above every
        // other entrant's interval and the rest below every top one's.
        const double overlap = i < k ? highRest - (r.Mu - z * r.Sigma) : r.Mu + z * r.Sigma - lowTop;
        // An open entrant's priority is that overlap times its deviation: what holds the
        // league up, and how much a series can still narrow it. A settled one is only a
        // sparring partner, the nearer to the border the better.
        double priority = overlap >= 0 ? 1000 + r.Sigma * overlap : 1000 / (1 + std::abs(r.Mu - border) / std::max(r.Sigma, 1e-9));
        // Series already chosen and not yet rated count against an entrant, so that series
        // running side by side do not all repeat one line-up.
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

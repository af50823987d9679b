#pragma once
// Who plays whom, and from which seat. Every series seats four entrants; the line-ups come
// in rounds where every entrant plays every seat once, or one by one where the ranking is
// still open (the adaptive schedule). Everything is drawn from the league's seed, so the
// same league gets the same line-ups.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "league/Rating.h"

using TLineUp = std::array<int, 4>; // the entrant (index) in seats 1 to 4

struct TSeatNeeds {
    std::vector<int> Fixed; // per entrant: the seat (1..4) it must sit in, 0 for any
    std::vector<int> Group; // per entrant: entrants of one group never share a series
};

// Whether the entrants can fill a line-up at all: four of different groups, and no two
// bound to one seat in a line-up.
bool CanSeatFour(const TSeatNeeds& needs);

// The series of one whole round: as many series as entrants, each entrant in each seat once.
// Pairs meet as evenly as the round allows and the order of the entrants is drawn anew
// every round, the pairs that met least before (counts in before, when given) meeting first,
// so that meetings even out over rounds. An entrant bound to a seat plays all its series of
// the round there; the entrants it moves play one of the other seats twice.
struct TScheduleCounts;
std::vector<TLineUp> RoundRobinRound(const TSeatNeeds& needs, std::uint64_t seed, int round,
                                     const TScheduleCounts* before = nullptr);

// Counts of what has been scheduled so far, for balancing what comes next.
struct TScheduleCounts {
    std::vector<std::array<int, 4>> Seat; // per entrant: series per seat
    std::vector<std::vector<int>> Met;    // per pair of entrants: series together
    explicit TScheduleCounts(int entrants);
    void Add(const TLineUp& lineUp);
};

// The 95 % interval of a rating: mu +- Z95 sigma.
constexpr double Z95 = 1.959964;

// Whether the first k of the ordered entrants are separated from the rest: every one of the
// top k is above every one of the rest by more than z deviations of the difference of their
// beliefs, mu_a - mu_b > z sqrt(sigma_a^2 + sigma_b^2).
bool TopSeparated(const std::vector<TRating>& ratings, const std::vector<int>& order, int k, double z = Z95);

// The next line-up of the adaptive schedule: the four entrants whose ratings are the most
// open around place k (their intervals overlap the border between the top k and the rest,
// the widest first), each entrant in the seat it played least. pending counts series that
// are scheduled and not yet rated, so that they are not chosen again and again. The
// intervals are mu +- z sigma.
TLineUp AdaptiveLineUp(const TSeatNeeds& needs, const std::vector<TRating>& ratings, const std::vector<int>& order, int k,
                       const std::vector<int>& pending, const TScheduleCounts& counts, double z = Z95);

// The best seating of four chosen entrants: bound entrants in their seats, every other in the
// seats it played least (and its next choice).
TLineUp SeatFour(const TSeatNeeds& needs, const std::array<int, 4>& chosen, const TScheduleCounts& counts);

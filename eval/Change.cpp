/*
 * Compares two runs seat by seat. CompareRuns pairs the series that share a seed, picks one method
 * for all seats from the number of pairs, then works out each seat's difference. Points must run
 * parallel to Seeds, since the same indices are used for both.
 */
#include "eval/Change.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// A seat without points counts as not found. The pointer leads into s, so it is good only while s
// lives.
const TSeatSummary* SeatOf(const TSummary& s, int seat)
{
    for (const auto& x : s.Seats)
        if (x.Seat == seat && !x.Points.empty()) return &x;
    return nullptr;
}

} // namespace

bool TComparison::Identical() const
{
    // The check for an empty list is needed because all_of is true for no seats.
    return Method == TChangeMethod::Paired && !Seats.empty() &&
           std::all_of(Seats.begin(), Seats.end(), [](const TSeatChange& c) { return c.Matched && c.Identical; });
}

TComparison CompareRuns(const TSummary& now, const TSummary& before)
{
    TComparison c;
    c.Series = now.Seeds.size();
    c.EarlierSeries = before.Seeds.size();
    // Where each seed is among the earlier run's points; a seed twice counts once.
    std::map<std::uint64_t, std::size_t> earlier;
    for (std::size_t i = 0; i < before.Seeds.size(); ++i) earlier.emplace(before.Seeds[i], i);
    std::vector<std::pair<std::size_t, std::size_t>> pairs; // (here, there)
    for (std::size_t i = 0; i < now.Seeds.size(); ++i)
        if (const auto at = earlier.find(now.Seeds[i]); at != earlier.end()) {
            pairs.emplace_back(i, at->second);
            // Each earlier series is used at most once: seeds 5, 5, 8 here against 8, 5 there give
            // the pairs (0,1) and (2,0).
            earlier.erase(at);
        }
    c.SharedSeeds = pairs.size();
    // One pair has no spread to make an interval of; the unpaired one may still have one.
    c.Method = pairs.size() >= 2 ? TChangeMethod::Paired : TChangeMethod::Unpaired;
    for (const auto& seat : now.Seats) {
        TSeatChange change;
        if (const TSeatSummary* old = SeatOf(before, seat.Seat)) {
            change.Matched = true;
            change.OldName = old->Name;
            if (c.Method == TChangeMethod::Paired) {
                std::vector<double> here, there;
                for (const auto& [i, j] : pairs) {
                    here.push_back(seat.Points[i]);
                    there.push_back(old->Points[j]);
                }
                change.Change = PairedDifference(here, there);
                change.Identical = here == there;
            } else {
                change.Change = WelchDifference(seat.Points, old->Points);
            }
        }
        // Unmatched seats are added too, so the list keeps the order and length of now.Seats.
        c.Seats.push_back(change);
    }
    return c;
}

const char* MethodName(TChangeMethod method) { return method == TChangeMethod::Paired ? "paired" : "unpaired"; }

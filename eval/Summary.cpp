/*
 * Condenses finished series into figures per seat and the lead of the best contestant over the
 * second. Summarise first collects points and sums shares and places series by series, then turns
 * the sums into means, and last orders the contestants by mean points. Seeds and the points of
 * each seat grow together, so the same index means the same series everywhere, which the paired
 * difference relies on.
 */
#include "eval/Summary.h"

#include <algorithm>

#include "player/CellWord.h"

std::string SeatColour(int seat)
{
    static const char* const Colours[] = {"red", "green", "blue", "yellow"};
    // Seats count from 1, and Colours needs an entry for each contestant seat.
    return seat >= 1 && seat <= ContestantSeats ? Colours[seat - 1] : "white";
}

// Counts for each seat how many have more points and how many have the same, itself included. For
// {30, 50, 30, 10} a seat with 30 has one above and two equal, so its place is 1 + 3 / 2.0 = 2.5;
// the result is {2.5, 1, 2.5, 4}.
std::vector<double> Places(const std::vector<std::int32_t>& points)
{
    std::vector<double> places(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        int above = 0, same = 0;
        for (std::int32_t p : points) {
            above += p > points[i];
            same += p == points[i];
        }
        // The tied seats take places above + 1 .. above + same.
        places[i] = above + (same + 1) / 2.0;
    }
    return places;
}

TSummary Summarise(const std::vector<TSeriesResult>& finished, int games)
{
    TSummary s;
    s.Games = games;
    if (finished.empty()) return s;
    // The first series sets the seat count and names for the whole summary.
    const std::size_t seats = finished.front().Names.size();
    for (std::size_t i = 0; i < seats; ++i) {
        TSeatSummary seat;
        seat.Seat = static_cast<int>(i) + 1;
        seat.Name = finished.front().Names[i];
        s.Seats.push_back(seat);
    }
    const std::size_t ranked = std::min<std::size_t>(seats, ContestantSeats);
    for (std::size_t i = 0; i < ranked; ++i) s.Seats[i].Ranked = true;
    for (const auto& r : finished) {
        const auto points = r.Points();
        // Skipped before anything is stored, so a series with another number of seats cannot put
        // Seeds and Points out of step.
        if (points.size() != seats) continue;
        s.Seeds.push_back(r.Seed);
        for (std::size_t i = 0; i < seats; ++i) s.Seats[i].Points.push_back(points[i]);
        // The optional gets a value only at the first count that is not negative, so a seat
        // without such counts stays empty instead of showing 0.
        for (std::size_t i = 0; i < r.BadTurns.size() && i < seats; ++i)
            if (r.BadTurns[i] >= 0) s.Seats[i].BadTurns = s.Seats[i].BadTurns.value_or(0) + r.BadTurns[i];
        if (ranked == 0) continue;
        const std::vector<std::int32_t> contestants(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(ranked));
        const auto places = Places(contestants);
        const std::int32_t top = *std::max_element(contestants.begin(), contestants.end());
        const auto firsts = std::count(contestants.begin(), contestants.end(), top);
        for (std::size_t i = 0; i < ranked; ++i) {
            s.Seats[i].MeanPlace += places[i];
            // Two seats tied for first get 0.5 each, so the shares of one series add up to 1.
            if (contestants[i] == top) s.Seats[i].WinShare += 1.0 / static_cast<double>(firsts);
        }
    }
    for (auto& seat : s.Seats) {
        const double n = static_cast<double>(seat.Points.size());
        seat.Mean = Mean(seat.Points);
        seat.Sd = StandardDeviation(seat.Points);
        seat.Interval = MeanInterval(seat.Points);
        // Until here both fields hold sums over the series; with no series counted they stay 0.
        if (n > 0) {
            seat.WinShare /= n;
            seat.MeanPlace /= n;
        }
    }
    // The best two contestants by mean points; hunters are not in the running.
    std::vector<const TSeatSummary*> contestants;
    // The pointers lead into s.Seats, which must not grow or be reordered while they are in use.
    for (const auto& seat : s.Seats)
        if (seat.Seat <= ContestantSeats) contestants.push_back(&seat);
    // Stable, so of two contestants with equal means the lower seat comes first.
    std::stable_sort(contestants.begin(), contestants.end(),
                     [](const TSeatSummary* a, const TSeatSummary* b) { return a->Mean > b->Mean; });
    if (contestants.size() >= 2)
        s.Lead = TLead{contestants[0]->Seat, contestants[1]->Seat,
                       PairedDifference(contestants[0]->Points, contestants[1]->Points)};
    return s;
}

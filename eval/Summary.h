#pragma once
// Per-seat figures over the finished series and the best contestant's lead.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesResult.h"
#include "eval/Statistics.h"

struct TSeatSummary {
    int Seat = 0;
    std::string Name;
    std::vector<double> Points; // final points of every finished series, in seed order
    double Mean = 0;
    double Sd = 0;
    std::optional<TInterval> Interval;
    // Contestants are ranked among themselves, as the final ranking of a series does;
    // hunters have no place.
    bool Ranked = false;
    double WinShare = 0;  // share of series in first place, a tie for first shared equally
    double MeanPlace = 0; // tied seats share the mean of their places
    // Turns without a valid answer in time over all series; nothing for a compiled bot.
    std::optional<long long> BadTurns;
};

struct TLead {
    int Best = 0;   // seat numbers
    int Second = 0;
    TDifference Difference; // paired over the same series
};

struct TSummary {
    int Games = 0;
    // The seed of every finished series, in the order of each seat's points: what pairs the
    // series of two runs that played the same mazes.
    std::vector<std::uint64_t> Seeds;
    std::vector<TSeatSummary> Seats;
    std::optional<TLead> Lead; // needs two contestants
};

// Seat colours: the four contestants, then white hunters.
std::string SeatColour(int seat);

// From the finished series (failed ones are left out by the caller).
TSummary Summarise(const std::vector<TSeriesResult>& finished, int games);

// Places of one series' final points (1 = most points), ties sharing their mean place.
std::vector<double> Places(const std::vector<std::int32_t>& points);


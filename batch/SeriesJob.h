#pragma once
// One series of a run of many, as it goes out to a worker: its place in the run and its
// seed travel together, so no program works one out from the other.
#include <cstdint>
#include <string>

struct TSeriesJob {
    int Index = 0;          // 0 for the first series of the run
    std::uint64_t Seed = 0; // the run's first seed + Index
    // What else the worker needs to play it, as words on one line: a league's line-up
    // "3 0 5 7". Empty for a run whose seats stay the same.
    std::string Detail;

    bool operator==(const TSeriesJob&) const = default;
};

// Series index of a run whose first seed is firstSeed.
inline TSeriesJob JobAt(std::uint64_t firstSeed, int index, std::string detail = {})
{
    return TSeriesJob{index, firstSeed + static_cast<std::uint64_t>(index), std::move(detail)};
}

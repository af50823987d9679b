#include "eval/SeatPrograms.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/Series.h"

void SetUpSeats(const TEvalOptions& options, std::uint64_t seed)
{
    if (!options.Outside.Any()) return;
    // Every series has folders of its own: workers play series side by side.
    TOutsideConfig outside = options.Outside;
    outside.Folders = options.SeatDirs + "/" + std::to_string(seed);
    outside.Seed = seed;
    // Several workers write standard error at once: a file per program, or the seed on
    // every relayed line.
    outside.Label = "seed " + std::to_string(seed) + " ";
    if (!options.SeatLogs.empty())
        for (int n = 1; n <= ContestantSeats; ++n)
            if (!outside.Command[n].empty())
                outside.ErrorFiles[n] = options.SeatLogs + "/" + std::to_string(seed) + "-seat-" + std::to_string(n) + ".txt";
    std::string error;
    if (SeatOutsidePrograms(outside, error)) return;
    std::fprintf(stderr, "arena-eval: %s\n", error.c_str());
    std::exit(ExitSeriesLost); // the series fails; the others go on
}

#include "eval/Seats.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void SetUpSeats(const TEvalOptions& options, std::uint64_t seed)
{
    if (!options.Outside.Any()) return;
    // Every series has folders of its own: workers play series side by side.
    TOutsideConfig outside = options.Outside;
    outside.Folders = options.SeatDirs + "/" + std::to_string(seed);
    std::string error;
    if (SeatOutsidePrograms(outside, error)) return;
    std::fprintf(stderr, "arena-eval: %s\n", error.c_str());
    std::exit(3); // the series fails; the others go on
}

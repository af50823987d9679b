#include "eval/Seats.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void SetUpSeats(const TEvalOptions& options, std::uint64_t)
{
    if (!options.Outside.Any()) return;
    std::string error;
    if (SeatOutsidePrograms(options.Outside, error)) return;
    std::fprintf(stderr, "arena-eval: %s\n", error.c_str());
    std::exit(3); // the series fails; the others go on
}

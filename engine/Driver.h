#pragma once
// The main program: title, guard, seats, the series of games and the results.
#include <cstdint>
#include <optional>

// With a seed the series is played again exactly; without one it is seeded from the clock
// and the seed is named on standard error.
int RunDriver(std::optional<std::uint64_t> seed);

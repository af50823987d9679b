#pragma once
// The main program: title, guard, seats, the series of games and the results.
#include <cstdint>
#include <optional>

class TSeriesHooks;

// With a seed the series is played again exactly; without one it is seeded from the clock
// and the seed is named on standard error. A recorder, when given, sees every step of the
// series before the screen does (it reads each turn's redraw list before it is drawn).
int RunDriver(std::optional<std::uint64_t> seed, TSeriesHooks* recorder = nullptr);

#pragma once
// The main program: title, guard, seats, the series of games and the results.
#include <cstdint>
#include <functional>
#include <optional>

class TSeriesHooks;

// With a seed the series is played again exactly; without one it is seeded from the clock
// and the seed is named on standard error. The hooks `before`, when given, see every step
// of the series before the screen does (a recorder reads each turn's redraw list before it
// is drawn), and their SeriesEnded runs before the show's end.
int RunDriver(std::optional<std::uint64_t> seed, TSeriesHooks* before = nullptr);

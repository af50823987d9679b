#pragma once
// The main program: title, guard, seats, the series of games and the results.
#include <cstdint>
#include <functional>
#include <optional>

// With a seed the series is played again exactly; without one it is seeded from the clock
// and the seed is named on standard error.
// seriesStarting gets the seed before the first game; seriesEnded runs right after the last
// game's results, before the show's end.
int RunDriver(std::optional<std::uint64_t> seed, const std::function<void(std::uint64_t)>& seriesStarting = nullptr,
              const std::function<void()>& seriesEnded = nullptr);

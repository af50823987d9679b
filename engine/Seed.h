#pragma once
// The seed of a series. One number fixes every draw of a run: the start-up seed and every
// later reseed from the clock, which then reads a clock derived from the seed and the
// number of reseeds so far. The same seed plays the same series on any machine.
#include <cstdint>
#include <optional>
#include <string_view>

// Seeds the shared generator with `seed` and routes every later clock reseed through it.
void SeedSeries(std::uint64_t seed);

// A seed taken from the real clock, for a run that was not given one.
std::uint64_t SeedFromClock();

// A decimal seed in 0..2^64-1 (digits only); nothing for any other text (empty, signs,
// spaces, too big).
std::optional<std::uint64_t> ParseSeed(std::string_view text);

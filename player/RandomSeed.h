#pragma once
// Fixing the shared generator: the series seed and the tests set it, bots cannot.
#include "player/EngineOnly.h"

#include <cstdint>

// Seeds the generator with a fixed value: the same seed gives the same draws.
void SeedRandom(std::uint64_t seed);

// Replaces the clock that RandomizeFromClock reads; nullptr restores the real clock.
// The series seed routes every reseed through it, tests use it for repeatable games.
using RandomClock = std::uint64_t (*)();
void SetRandomClock(RandomClock clock);

#pragma once
// The program's one pseudo-random generator, shared by the engine and the bots.
// The order of draws is part of the behaviour of every module that draws.
#include <cstdint>

// Uniform integer in 0..n-1 (0 when n < 1), without modulo bias.
std::int32_t Random(std::int32_t n);

// Seeds the generator with a fixed value: the same seed gives the same draws.
void SeedRandom(std::uint64_t seed);

// Seeds the generator from the clock (the start of a run, and one bot at every game start).
void RandomizeFromClock();

// Replaces the clock that RandomizeFromClock reads; nullptr restores the real clock.
// Tests use it so that a reseeding bot still plays a repeatable game.
using RandomClock = std::uint64_t (*)();
void SetRandomClock(RandomClock clock);

#pragma once
// The program's one pseudo-random generator, shared by the engine and the bots.
// The order of draws is part of the behaviour of every module that draws.
#include <cstdint>

// Uniform integer in 0..n-1 (0 when n < 1), without modulo bias.
std::int32_t Random(std::int32_t n);

// Reseeds the generator from the clock (one bot does so at every game start). In a series
// the clock read here is derived from the series seed, so the series stays repeatable.
void RandomizeFromClock();

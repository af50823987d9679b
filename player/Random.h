#pragma once
// The program's one pseudo-random generator, shared by the engine and the bots.
// The order of draws is part of the behaviour of every module that draws.
#include <cstdint>

// Uniform integer in 0..n-1 (0 when n < 1), without modulo bias.
std::int32_t Random(std::int32_t n);

// Seeds the generator from the clock (the start of a run, and one bot at every game start).
void RandomizeFromClock();

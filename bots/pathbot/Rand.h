#pragma once
// pathbot's own copy of the C library's rand: the same additive feedback generator with the
// same unseeded starting state, so its draws are those of a never-seeded rand, and nothing
// else in the process (a library calling srand or rand) can shift them.

namespace pathbot {

// The next draw, 0 to 2^31 - 1, as rand gives it.
int Rand();

// Restarts the sequence as srand(seed) does; seed 1 is the unseeded start.
void SeedRand(unsigned seed);

} // namespace pathbot

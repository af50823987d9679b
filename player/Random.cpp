#include "player/Random.h"

#include <chrono>

#include "player/RandomSeed.h"

namespace {

// xoshiro128** state, filled from a 64-bit seed through splitmix64.
std::uint32_t State[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
RandomClock Clock = nullptr;

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t Next()
{
    const std::uint32_t result = Rotl(State[1] * 5, 7) * 9;
    const std::uint32_t t = State[1] << 9;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = Rotl(State[3], 11);
    return result;
}

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RealClock()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

void SeedRandom(std::uint64_t seed)
{
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    State[0] = static_cast<std::uint32_t>(a);
    State[1] = static_cast<std::uint32_t>(a >> 32);
    State[2] = static_cast<std::uint32_t>(b);
    State[3] = static_cast<std::uint32_t>(b >> 32);
    if ((State[0] | State[1] | State[2] | State[3]) == 0) State[0] = 1;
}

void RandomizeFromClock() { SeedRandom(Clock ? Clock() : RealClock()); }

void SetRandomClock(RandomClock clock) { Clock = clock; }

std::int32_t Random(std::int32_t n)
{
    if (n < 1) return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(n);
    // Reject the lowest (2^32 mod n) values so that every result is equally likely.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        std::uint32_t r = Next();
        if (r >= threshold) return static_cast<std::int32_t>(r % range);
    }
}

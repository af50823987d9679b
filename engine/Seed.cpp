/*
 * Makes a series repeatable from one number. SeedSeries stores the seed, restarts the reseed count
 * and gives the generator SeriesClock, whose nth reading depends only on the seed and n.
 */
#include "engine/Seed.h"

#include <chrono>

#include "player/RandomSeed.h"

namespace {

std::uint64_t SeriesSeed = 0;
std::uint64_t Reseeds = 0;

// splitmix64 finaliser: neighbouring seeds and counts give unrelated clocks.
std::uint64_t Mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t SeriesClock()
{
    ++Reseeds;
    return Mix(SeriesSeed ^ Mix(Reseeds * 0x9E3779B97F4A7C15ull));
}

} // namespace

void SeedSeries(std::uint64_t seed)
{
    SeriesSeed = seed;
    Reseeds = 0;
    SeedRandom(seed);
    SetRandomClock(SeriesClock);
}

std::uint64_t SeedFromClock()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::optional<std::uint64_t> ParseSeed(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so that the value cannot wrap: after 1844674407370955161 a
        // digit 5 still fits and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

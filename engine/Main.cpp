/*
 * Reads an optional seed from the environment, sets up the modules and returns the driver's result
 * as the exit code.
 */
#include <cstdio>
#include <cstdlib>

#include "engine/Driver.h"
#include "engine/Modules.h"
#include "engine/Seed.h"

int main()
{
    // A bad seed is refused before anything is printed or started.
    std::uint64_t seed = 0;
    bool given = false;
    if (const char* text = std::getenv("ARENA_SEED")) {
        const auto parsed = ParseSeed(text);
        if (!parsed) {
            std::fprintf(stderr, "arena: ARENA_SEED must be a decimal number from 0 to 18446744073709551615, not \"%s\"\n", text);
            return 2;
        }
        seed = *parsed;
        given = true;
    }
    InitModules();
    // The flag keeps a given seed of 0 apart from no seed at all.
    return RunDriver(given ? std::optional<std::uint64_t>(seed) : std::nullopt);
}

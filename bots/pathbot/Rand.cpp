#include "bots/pathbot/Rand.h"

#include <cstdint>

namespace pathbot {

namespace {

// Degree 31 and separation 3: r[i] = r[i - 31] + r[i - 3] (mod 2^32), the draw is r[i] >> 1.
constexpr int Degree = 31;
constexpr int Separation = 3;

struct TRandState {
    std::int32_t r[Degree];
    int front; // r[front] receives the sum, the newer term
    int rear;  // r[rear] is the older term

    constexpr TRandState() : r{}, front(0), rear(0) { Seed(1); }

    constexpr std::int32_t Next()
    {
        const std::uint32_t sum = static_cast<std::uint32_t>(r[front]) + static_cast<std::uint32_t>(r[rear]);
        r[front] = static_cast<std::int32_t>(sum);
        front = (front + 1) % Degree;
        rear = (rear + 1) % Degree;
        return static_cast<std::int32_t>(sum >> 1);
    }

    constexpr void Seed(unsigned seed)
    {
        if (seed == 0) seed = 1;
        r[0] = static_cast<std::int32_t>(seed);
        std::int32_t word = r[0];
        // r[i] = 16807 * r[i - 1] mod (2^31 - 1), computed without overflowing 31 bits.
        for (int i = 1; i < Degree; ++i) {
            const std::int64_t hi = word / 127773;
            const std::int64_t lo = word % 127773;
            word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += 2147483647;
            r[i] = word;
        }
        front = Separation;
        rear = 0;
        for (int i = 0; i < Degree * 10; ++i) Next(); // the first 310 draws are discarded
    }
};

// Built at compile time: the unseeded start is there before any code runs.
constinit TRandState State;

} // namespace

int Rand() { return State.Next(); }

void SeedRand(unsigned seed) { State.Seed(seed); }

} // namespace pathbot

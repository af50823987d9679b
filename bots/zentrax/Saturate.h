#pragma once
// Zentrax keeps its scores in 16 bits. Sums are held at the ends of that range instead
// of wrapping, so a crowd of hunters stays as repulsive as the worst one alone.
#include <cstdint>
#include <limits>

inline std::int16_t Saturate16(std::int32_t v)
{
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(v < lo ? lo : v > hi ? hi : v);
}

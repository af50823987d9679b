#pragma once
// The four directions of pathbot, always tried in this order; every tie goes to the
// earlier one. The step in direction k is move code k + 1, the brick action k + 5.
#include <cstdint>

namespace pathbot {

struct TStep {
    std::int32_t X;
    std::int32_t Y;
};

// 0 up, 1 right, 2 down, 3 left.
inline constexpr TStep d[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Direction of a step code 1..4; 0 (up) for every other code.
constexpr int Transform(int move) { return move >= 1 && move <= 4 ? move - 1 : 0; }

} // namespace pathbot

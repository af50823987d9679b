#pragma once
// The tests biflak's rules are made of. Each returns a direction 1..4, or 0 for none.
#include <cstdint>

namespace biflak {

// Marks the window cells next to a hunter with the danger flag and fills Neighbours.
void MarkDanger();

// First k (1..4) whose neighbour has a flag of want and none of avoid.
std::int16_t NearWith(std::int32_t want, std::int32_t avoid);
// First k whose neighbour has none of avoidNear while the cell beyond it has a flag of
// want and none of avoidFar.
std::int16_t FarWith(std::int32_t want, std::int32_t avoidNear, std::int32_t avoidFar);
// First k whose neighbour is a plain wall (exactly 1) with a flag of want beyond it.
std::int16_t WallBefore(std::int32_t want);
// First k whose neighbour is a plain wall with a never-visited open cell beyond it.
std::int16_t WallBeforeUnvisited();
// The allowed neighbour stood on longest ago; swaps DirOrder[1] with a random one of
// DirOrder[2..4] first, on every call.
std::int16_t LeastRecent(std::int32_t avoid);

} // namespace biflak

/*
 * Tests the five by five window around the bot and answers with a direction. MarkDanger has to run
 * first on each new LastView, because it sets the danger flags and fills the Neighbours that the
 * other tests read. Those tests take the first match in the order 1 to 4, except LeastRecent,
 * which compares step numbers and reshuffles DirOrder.
 */
#include "bots/biflak/BiflakRules.h"

#include <utility>

#include "bots/biflak/BiflakMemory.h"
#include "player/CellWord.h"
#include "player/Random.h"

namespace biflak {

namespace {
// The cell two steps away: k = 2 reads offset (2, 0).
std::int32_t Far(int k) { return Memory.LastView.At(2 * DirX[k], 2 * DirY[k]); }
} // namespace

void MarkDanger()
{
    TView& v = Memory.LastView;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            // Clears indices 1..5 only; the outer ring, 0 and 6, may keep old marks because it is
            // not read back.
            Memory.Danger[dx + 3][dy + 3] = 0;
            v.At(dx, dy) &= ~DangerFlag;
        }
    // The outer ring of Danger catches marks of hunters at the window's edge.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (v.At(dx, dy) & HunterMark) {
                // A hunter at (2, 0) marks [6][3], [4][3], [5][2] and [5][4] but not its own cell,
                // so callers that avoid hunters pass HunterMark along with DangerFlag.
                Memory.Danger[dx + 4][dy + 3] = 1;
                Memory.Danger[dx + 2][dy + 3] = 1;
                Memory.Danger[dx + 3][dy + 2] = 1;
                Memory.Danger[dx + 3][dy + 4] = 1;
            }
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (Memory.Danger[dx + 3][dy + 3] == 1) v.At(dx, dy) |= DangerFlag;
    for (int k = 1; k <= 4; ++k) Memory.Neighbours[k] = v.At(DirX[k], DirY[k]);
}

std::int16_t NearWith(std::int32_t want, std::int32_t avoid)
{
    for (std::int16_t k = 1; k <= 4; ++k)
        if ((Memory.Neighbours[k] & want) && !(Memory.Neighbours[k] & avoid)) return k;
    return 0;
}

std::int16_t FarWith(std::int32_t want, std::int32_t avoidNear, std::int32_t avoidFar)
{
    for (std::int16_t k = 1; k <= 4; ++k) {
        const std::int32_t far = Far(k);
        if (!(Memory.Neighbours[k] & avoidNear) && !(far & avoidFar) && (far & want)) return k;
    }
    return 0;
}

std::int16_t WallBefore(std::int32_t want)
{
    // Equality also turns down a wall that carries the danger flag or any other bit.
    for (std::int16_t k = 1; k <= 4; ++k)
        if (Memory.Neighbours[k] == WallFlag && (Far(k) & want)) return k;
    return 0;
}

std::int16_t WallBeforeUnvisited()
{
    const TView& v = Memory.LastView;
    for (std::int16_t k = 1; k <= 4; ++k)
        if (Memory.Neighbours[k] == WallFlag && !(Far(k) & WallFlag) &&
            Memory.VisitCount(v.X + 2 * DirX[k], v.Y + 2 * DirY[k]) == 0)
            return k;
    return 0;
}

std::int16_t LeastRecent(std::int32_t avoid)
{
    // r is 2..4, so the first entry changes on every call and DirOrder stays a permutation of
    // 1..4.
    const int r = Random(3) + 2;
    std::swap(Memory.DirOrder[1], Memory.DirOrder[r]);

    const TView& v = Memory.LastView;
    std::int16_t best = 11000;
    std::int16_t result = 0;
    for (int i = 1; i <= 4; ++i) {
        const std::int16_t k = Memory.DirOrder[i];
        if (Memory.Neighbours[k] & avoid) continue;
        const int x = v.X + DirX[k], y = v.Y + DirY[k];
        std::int16_t value = Memory.LastStep(x, y);
        // 16-bit like the step counter: the cell just left at step 32767 counts as -32768.
        if (x == Memory.PrevX && y == Memory.PrevY) value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value) + 1u);
        // Strictly less, so equal values go to the direction tried first: 7, 0, 12, 0 in trial
        // order picks the second.
        if (value < best) {
            best = value;
            result = k;
        }
    }
    return result;
}

} // namespace biflak

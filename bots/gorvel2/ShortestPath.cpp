// Breadth-first search over the shared map, from the target back to the start.
#include "bots/gorvel2/HuntMemory.h"
#include "bots/gorvel2/MyPlayer.h"

namespace gorvel2 {

namespace {

constexpr std::int32_t Unreached = 100000000;
constexpr std::int32_t ReachedBelow = 10000000;

struct TQueueCell {
    std::int32_t X;
    std::int32_t Y;
};

// Neighbours in the order they are looked at, with their arrival tags 1..4.
constexpr int NeighbourDX[4] = {-1, 1, 0, 0};
constexpr int NeighbourDY[4] = {0, 0, -1, 1};
// Move from a cell back towards the cell it was reached from, by arrival tag.
constexpr std::int16_t MoveOfTag[5] = {0, 2, 4, 3, 1};

} // namespace

std::int16_t TMyPlayer::FindShortestPath(std::int16_t fromX, std::int16_t fromY, std::int16_t toX, std::int16_t toY)
{
    if (fromX == toX && fromY == toY) return 0;
    // Both ends must index the tables; in play they always lie in the hunting area.
    if (!InArea(fromX, fromY) || !TBoardTable::Contains(toX, toY)) return 0;

    TBoardTable distance;
    TBoardTable tag;
    for (int x = AreaMinX; x <= AreaMaxX; ++x)
        for (int y = AreaMinY; y <= AreaMaxY; ++y) distance(x, y) = Unreached;

    // A ring of as many slots as the area has cells: every cell enters at most once.
    TQueueCell ring[AreaCells];
    int head = 0, tail = 1;
    ring[0] = {toX, toY};
    distance(toX, toY) = 0; // the target is entered whatever the map says about it

    while (head != tail) {
        TQueueCell c = ring[head];
        head = (head + 1) % AreaCells;
        for (int k = 0; k < 4; ++k) {
            int mx = c.X + NeighbourDX[k], my = c.Y + NeighbourDY[k];
            if (!InArea(mx, my) || Sgn(Plan(mx, my)) == -1) continue;
            // Strictly shorter only: a cell keeps the first predecessor that reached it.
            if (distance(c.X, c.Y) + 1 >= distance(mx, my)) continue;
            ring[tail] = {mx, my};
            tail = (tail + 1) % AreaCells;
            distance(mx, my) = distance(c.X, c.Y) + 1;
            tag(mx, my) = k + 1;
        }
    }

    if (distance(fromX, fromY) >= ReachedBelow) return 0;
    return MoveOfTag[tag(fromX, fromY)];
}

} // namespace gorvel2

/*
 * Remembers what earlier windows showed and turns it into a direction to walk. A turn first
 * records the window in iWall and iSaw, then Nav_FindPoint searches outward from the bot and picks
 * a target. A second search, started at that target, overwrites iDst, so that Nav_GetNextMove only
 * has to compare the distances of the bot's neighbours. Both searches share iDst and the queue, so
 * distances must be read before the next search starts.
 */
#include "bots/pathbot/Navigation.h"

#include "bots/pathbot/Forbidden.h"

namespace pathbot {

std::uint8_t iWall[MapWidth][MapHeight]{};
std::int32_t iSaw[MapWidth][MapHeight]{};
std::int32_t iDst[MapWidth][MapHeight]{};
TStep f[MapCells]{};
std::int32_t head = 0, tail = 0;
TStep iActNavPoint{};
std::int32_t nTurn = 0;

void Nav_Reset()
{
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            iSaw[x][y] = NeverSeen;
            iWall[x][y] = 1;
        }
}

void Nav_UpdateData(const TView& view)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const int x = view.X + dx, y = view.Y + dy;
            if (!InMap(x, y)) continue;
            iWall[x][y] = (view.At(dx, dy) & WallFlag) ? 1 : 0;
            iSaw[x][y] = nTurn;
        }
}

void Nav_MakeWall(const TView& view, std::int32_t mask)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const int x = view.X + dx, y = view.Y + dy;
            if (InMap(x, y) && (view.At(dx, dy) & mask)) iWall[x][y] = 1;
        }
}

void Nav_QueuePush(int x, int y, std::int32_t distance)
{
    // Setting the distance also marks the cell as reached, which keeps Nav_SetPoint from queueing
    // it twice and f from overrunning.
    iDst[x][y] = distance;
    f[tail] = {x, y};
    ++tail;
}

TStep Nav_QueuePop()
{
    TStep c = f[head];
    ++head;
    return c;
}

void Nav_SetPoint(int sx, int sy)
{
    head = tail = 0;
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) iDst[x][y] = -1;
    if (!InMap(sx, sy)) return; // nothing is reached from outside the map
    // Queued without a look at iWall, since the target may be a never-seen cell, which counts as a
    // wall.
    Nav_QueuePush(sx, sy, 0);
    while (head < tail) {
        const TStep c = Nav_QueuePop();
        for (const TStep& s : d) {
            const int nx = c.X + s.X, ny = c.Y + s.Y;
            if (!InMap(nx, ny) || iDst[nx][ny] >= 0) continue;
            if (iWall[nx][ny] == 0)
                Nav_QueuePush(nx, ny, iDst[c.X][c.Y] + 1);
            else
                iDst[nx][ny] = iDst[c.X][c.Y] + 1; // a distance, but no way through
        }
    }
}

TStep Nav_FindPoint(const TView& view)
{
    Nav_SetPoint(view.X, view.Y);
    TStep choice{view.X, view.Y};
    bool found = false;
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            if (!(iWall[x][y] == 0 || iSaw[x][y] < 0) || iDst[x][y] <= 0) continue;
            // Age decides before distance: a cell last seen in turn 3 at distance 9 beats one from
            // turn 5 at distance 1.
            const bool better = !found || iSaw[x][y] < iSaw[choice.X][choice.Y] ||
                                (iSaw[x][y] == iSaw[choice.X][choice.Y] && iDst[x][y] < iDst[choice.X][choice.Y]);
            if (better) { choice = {x, y}; found = true; }
        }
    iActNavPoint = choice;
    return choice;
}

int Nav_GetNextMove(const TView& view, int& distance)
{
    int move = 0;
    distance = -1;
    for (int k = 0; k < 4; ++k) {
        const int x = view.X + d[k].X, y = view.Y + d[k].Y;
        if (!InMap(x, y) || iWall[x][y] != 0 || iDst[x][y] <= 0 || Forbidden(x, y)) continue;
        // Ties keep the earlier direction: distances 7, 5, 5, 6 give k = 1, move code 2.
        if (move == 0 || iDst[x][y] < distance) { move = k + 1; distance = iDst[x][y]; }
    }
    return move;
}

} // namespace pathbot

/*
 * Turns the remembered board into planned paths and moves. Observe has to run before any planning
 * in a turn, because PlanPath reads Memory and FollowPath reads Changes. PlanPath searches outward
 * from the bot, then walks Back from the target to write the steps; FindBean uses it to compare
 * the beans in view and pushes the nearest one's path. The searches share Dist, Back and Queue, so
 * each overwrites the one before.
 */
#include "bots/brambloq/PathPlanning.h"

#include <memory>

#include "bots/brambloq/BrambloqState.h"
#include "player/Random.h"

namespace brambloq {

void Observe()
{
    Changes = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const int x = View.X + dx, y = View.Y + dy;
            if (!OnTable(x, y)) continue;
            const std::int32_t m = Memory[x][y];
            const std::int32_t w = View.At(dx, dy);
            // XOR keeps the bits that differ, so a wall that has gone counts like one that has
            // appeared; a first sighting adds nothing.
            if (m != NeverSeen) Changes |= m ^ w;
            Memory[x][y] = w;
        }
}

std::int32_t PlanPath(TPathTask& task, int tx, int ty)
{
    task.Planned = false;
    task.ForBean = false;
    for (auto& column : Dist)
        for (auto& d : column) d = Unvisited;

    const int sx = View.X, sy = View.Y;
    // Stays false for a target off the tables, which never enters the queue; the test after the
    // search then stops before indexing Dist with it.
    bool found = false;
    if (OnTable(sx, sy)) {
        Queue.Reset();
        Queue.Put(sx, sy);
        Dist[sx][sy] = 0;
        Back[sx][sy] = -1;
        // The target counts only when it leaves the queue, so the bot's own cell is a
        // path of length 0.
        while (!Queue.IsEmpty()) {
            int cx, cy;
            Queue.Get(cx, cy);
            if (cx == tx && cy == ty) {
                found = true;
                break;
            }
            for (int d = 0; d < 4; ++d) {
                const int nx = cx + DX[d], ny = cy + DY[d];
                if (!OnTable(nx, ny) || (Memory[nx][ny] & BlocksPath)) continue;
                if (Dist[cx][cy] + 1 < Dist[nx][ny]) {
                    // Stores the opposite direction: a cell entered by going right (1) gets 3,
                    // left.
                    Back[nx][ny] = (d + 2) % 4;
                    Dist[nx][ny] = Dist[cx][cy] + 1;
                    Queue.Put(nx, ny);
                }
            }
        }
    }
    // A path longer than the step list counts as no path to that target.
    if (!found || Dist[tx][ty] > TPathTask::MaxSteps) {
        task.Length = 0;
        return -1;
    }

    task.Length = static_cast<std::int16_t>(Dist[tx][ty]);
    task.TargetX = static_cast<std::int16_t>(tx);
    task.TargetY = static_cast<std::int16_t>(ty);
    task.Next = 1;
    int px = tx, py = ty;
    for (int i = 1; i <= task.Length; ++i) {
        const int back = Back[px][py];
        // Filled from the end, since the walk starts at the target: with Length 3, i = 1 writes
        // Steps[3] and i = 3 writes Steps[1].
        task.Steps[task.Length - i + 1] = static_cast<std::int16_t>((back + 2) % 4);
        px += DX[back];
        py += DY[back];
    }
    task.Planned = true;
    return task.Length;
}

int FindBean()
{
    auto task = std::make_unique<TPathTask>();
    std::int32_t best = Unvisited;
    int bestX = 0, bestY = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            if (!(View.At(dx, dy) & GoodBean) || (dx == 0 && dy == 0)) continue;
            const std::int32_t d = PlanPath(*task, View.X + dx, View.Y + dy);
            // Strictly nearer, so among equal distances the first in row order stays.
            if (d >= 0 && d < best) {
                best = d;
                bestX = View.X + dx;
                bestY = View.Y + dy;
            }
        }
    if (best >= Unvisited) return 0;
    // The one task was reused for every candidate and holds the last search's result, so the
    // winner is planned again.
    PlanPath(*task, bestX, bestY);
    task->ForBean = true;
    task->Exploring = false;
    return Tasks.Push(std::move(task)) ? 1 : 0;
}

std::int16_t RandomStep()
{
    int d = 0;
    for (int draw = 0; draw < 17; ++draw) {
        d = Random(4);
        if (!(View.At(DX[d], DY[d]) & UnsafeStep)) break;
    }
    return static_cast<std::int16_t>(d + 1);
}

} // namespace brambloq

#include "bots/brambloq/RunTask.h"

#include <memory>

#include "bots/brambloq/BrambloqState.h"
#include "bots/brambloq/PathPlanning.h"
#include "player/CellWord.h"
#include "player/Random.h"

namespace brambloq {

namespace {

std::int16_t RunIdle(const TTask& task)
{
    Tasks.Push(task.Clone());
    Settled = true;
    return 0;
}

std::int16_t RunDig()
{
    for (int d = 0; d < 4; ++d)
        if (View.At(DX[d], DY[d]) & WallFlag) {
            Settled = true;
            return static_cast<std::int16_t>(d + 5);
        }
    return 0;
}

std::int16_t RunExplore(const TTask& task)
{
    Tasks.Push(task.Clone());
    if (Random(100) > 60) {
        auto path = std::make_unique<TPathTask>();
        for (int attempt = 0; attempt < 17; ++attempt) {
            // Corners of the view: 0 up-right, 1 down-right, 2 down-left, 3 up-left.
            const int d = Random(4);
            const int tx = View.X + 2 * (DX[d] + DX[(d + 1) % 4]);
            const int ty = View.Y + 2 * (DY[d] + DY[(d + 1) % 4]);
            if (PlanPath(*path, tx, ty) >= 0) {
                path->ForBean = false;
                path->Exploring = true;
                // The path runs next and takes the first step.
                if (Tasks.Push(std::move(path))) return 0;
                break;
            }
        }
    }
    Settled = true;
    return RandomStep();
}

} // namespace

std::int16_t FollowPath(TPathTask& task)
{
    if (task.Length < task.Next) return 0; // finished: the task below goes on

    if (Changes & ForcesReplan) {
        task.Planned = false;
        Changes = 0;
    }
    if (!task.Planned && PlanPath(task, task.TargetX, task.TargetY) <= 0) {
        Settled = true; // abandoned
        return RandomStep();
    }

    const std::int16_t move = static_cast<std::int16_t>(task.Steps[task.Next] + 1);
    ++task.Next;
    TPathTask* rest = nullptr;
    if (task.Next <= task.Length) rest = static_cast<TPathTask*>(Tasks.Push(task.Clone()));

    if (!task.ForBean && FindBean() == 1) {
        // The bean path on top takes the step instead; an exploring rest ends, any other
        // rest is planned again when its turn comes.
        if (rest) {
            rest->Planned = false;
            if (task.Exploring) rest->Next = static_cast<std::int16_t>(rest->Length + 1);
        }
        return move;
    }
    Settled = true;
    return move;
}

std::int16_t RunTask(TTask& task)
{
    switch (task.TaskKind) {
    case IdleTask: return RunIdle(task);
    case ObserveTask: Observe(); return 0;
    case PathTask: return FollowPath(static_cast<TPathTask&>(task));
    case ExploreTask: return RunExplore(task);
    case DigTask: return RunDig();
    default: return 0;
    }
}

} // namespace brambloq

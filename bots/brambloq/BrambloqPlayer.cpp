#include "bots/brambloq/BrambloqPlayer.h"

#include <memory>

#include "bots/brambloq/BrambloqState.h"
#include "bots/brambloq/RunTask.h"
#include "player/Random.h"

using namespace brambloq;

namespace {

void ForgetBoard()
{
    for (auto& column : Memory)
        for (auto& m : column) m = NeverSeen;
}

// A turn runs a handful of tasks; this many means the stack no longer settles, and the
// bot stays rather than hang the game.
constexpr int MaxRunsPerTurn = 10000;

} // namespace

TBrambloqPlayer::TBrambloqPlayer()
{
    Name = "The Brambloq";
    Message = "Ty Brammo !!!";
    ForgetBoard();
    Tasks.Clear();
}

TBrambloqPlayer::~TBrambloqPlayer() { Tasks.Clear(); }

void TBrambloqPlayer::InitGame(std::int16_t n)
{
    (void)n;
    ForgetBoard();
}

void TBrambloqPlayer::Born(TView view)
{
    View = view;
    Tasks.Clear();
    Tasks.Push(std::make_unique<TTask>(IdleTask));
    Tasks.Push(std::make_unique<TTask>(ExploreTask));
}

void TBrambloqPlayer::Eaten(TView view) { (void)view; }

void TBrambloqPlayer::MakeMove(TView view, std::int16_t& move)
{
    View = view;
    if (View.Bricks > 0 && Random(100) <= 20) Tasks.Push(std::make_unique<TTask>(DigTask));
    Tasks.Push(std::make_unique<TTask>(ObserveTask)); // runs first

    Settled = false;
    move = 0;
    for (int runs = 0; !Settled; ++runs) {
        std::unique_ptr<TTask> task = Tasks.Pop();
        if (!task || runs >= MaxRunsPerTurn) {
            move = 0;
            break;
        }
        move = RunTask(*task);
        // The task is released here; one that goes on has pushed a copy.
    }
}

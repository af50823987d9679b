/*
 * Picks biflak's move from a fixed priority list in which the first rule to return a direction
 * decides. MakeMove copies the view into the shared Memory and updates its counters, then
 * MarkDanger derives the flags and neighbour words the rules read. A winning rule's move passes
 * through Commit, which saves the position for LeastRecent on the next turn.
 */
#include "bots/biflak/BiflakPlayer.h"

#include <string>

#include "bots/biflak/BiflakMemory.h"
#include "bots/biflak/BiflakRules.h"
#include "player/CellWord.h"
#include "player/Console.h"
#include "player/Random.h"

using namespace biflak;

namespace {

// Masks of the rules: wall, confusion and stick bean; the same with the question-mark
// bean; wall and confusion bean.
constexpr std::int32_t WallConfusionStick = WallFlag | ConfusionBean | StickBean;
constexpr std::int32_t WallBadBeans = WallConfusionStick | QuestionBean;
constexpr std::int32_t WallConfusion = WallFlag | ConfusionBean;

// Must run while LastView still holds this turn's view, since the position saved is the cell being
// decided on, not the one moved to.
std::int16_t Commit(std::int16_t code)
{
    Memory.PrevX = Memory.LastView.X;
    Memory.PrevY = Memory.LastView.Y;
    return code;
}

// Keeps the low 16 bits, so 32767 + 1 becomes -32768.
std::int16_t Wrap16(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

} // namespace

TBiflakPlayer::TBiflakPlayer()
{
    Name = "biflak";
    Message = "!!!som najlepsi!!!";
    ResetMemory();
}

void TBiflakPlayer::InitGame(std::int16_t n)
{
    (void)n;
    RandomizeFromClock();
}

void TBiflakPlayer::Born(TView view)
{
    ConsoleWriteAt(1, 24, "Born at " + std::to_string(view.X) + "," + std::to_string(view.Y) + "     ");
    // Birth counts as a visit but sets no LastStep, so LeastRecent takes no account of it.
    Memory.VisitCount(view.X, view.Y) = Wrap16(Memory.VisitCount(view.X, view.Y) + 1);
}

void TBiflakPlayer::Eaten(TView view) { (void)view; }

void TBiflakPlayer::MakeMove(TView view, std::int16_t& move)
{
    Memory.LastView = view;
    Memory.VisitCount(view.X, view.Y) = Wrap16(Memory.VisitCount(view.X, view.Y) + 1);
    // Changes LastView in place, so it has to follow the copy above and precede the rules.
    MarkDanger();
    // Raised before it is stored, so the first decision records 1 and 0 keeps meaning never.
    Memory.StepCount = Wrap16(Memory.StepCount + 1);
    Memory.LastStep(view.X, view.Y) = Memory.StepCount;

    // Hunters and the cells next to them are kept off unless at least two turns of
    // voracity are left.
    const std::int32_t A = view.Voracious <= 1 ? (DangerFlag | HunterMark) : 0;
    const bool bricks = view.Bricks > 0;
    const bool spareBricks = view.Bricks > 1;

    auto step = [](std::int16_t k) { return Commit(k); };
    // Brick moves are coded 5..8: direction 2, right, becomes 6.
    auto brick = [](std::int16_t k) { return Commit(static_cast<std::int16_t>(k + 4)); };
    std::int16_t k;

    // The avoid mask of 0 lets a voracious bean be taken even next to a hunter.
    if ((k = NearWith(VoraciousBean, 0))) { move = step(k); return; }
    if ((k = NearWith(GoldenBean, A))) { move = step(k); return; }
    if ((k = NearWith(InvisibilityBean, A))) { move = step(k); return; }
    if ((k = NearWith(BrickBean, A))) { move = step(k); return; }
    if ((k = FarWith(GoldenBean, A | WallConfusionStick, A | WallConfusionStick))) { move = step(k); return; }
    if (bricks && (k = WallBefore(GoldenBean))) { move = brick(k); return; }
    if (bricks && (k = WallBefore(VoraciousBean))) { move = brick(k); return; }
    if (bricks && (k = WallBeforeUnvisited())) { move = brick(k); return; }
    if ((k = LeastRecent(A | WallBadBeans))) { move = step(k); return; }
    if (bricks && (k = NearWith(WallFlag, 0))) { move = brick(k); return; }
    if (spareBricks && (k = NearWith(ConfusionBean, 0))) { move = brick(k); return; }
    if (spareBricks && (k = NearWith(StickBean, 0))) { move = brick(k); return; }
    if ((k = NearWith(QuestionBean, 0))) { move = step(k); return; }
    // The same test as before finds nothing new, but draws and reshuffles once more.
    if ((k = LeastRecent(A | WallBadBeans))) { move = step(k); return; }
    if ((k = LeastRecent(A | WallConfusionStick))) { move = step(k); return; }
    // From here the mask loosens call by call: stick beans are allowed first, then hunters and
    // danger, then confusion beans, while walls stay barred.
    if ((k = LeastRecent(A | WallConfusion))) { move = step(k); return; }
    if ((k = LeastRecent(WallConfusion))) { move = step(k); return; }
    if ((k = LeastRecent(WallFlag))) { move = step(k); return; }
    // Nothing at all: left, without committing, so the previous position stays.
    move = MoveLeft;
}

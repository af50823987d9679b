#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "bots/brambloq/BrambloqPlayer.h"
#include "bots/brambloq/BrambloqState.h"
#include "bots/brambloq/PathPlanning.h"
#include "bots/brambloq/RunTask.h"
#include "bots/brambloq/Task.h"
#include "player/CellWord.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "tests/bots/brambloq/TestBoard.h"

using namespace brambloq;

namespace {

// The first seed whose coming draws pass the test, so a scenario names the draws it needs
// instead of a magic number.
std::uint64_t SeedWhere(const std::function<bool()>& draws)
{
    for (std::uint64_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (draws()) return seed;
    }
}

// Draws of an Explore task that heads for the up-right corner of the view.
bool ExploresUpRight() { return Random(100) > 60 && Random(4) == 0; }

// A fresh object and a new game, with the bot born at (10, 10) on an open board, as the
// engine starts it.
class BrambloqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bot.reset();
        bot.emplace();
        board = OpenBoard(20, 20);
        bot->InitGame(1);
        bot->Born(board.ViewAt(10, 10, 1));
    }

    std::int16_t Move(int x, int y, int bricks = 0)
    {
        std::int16_t move = 0;
        bot->MakeMove(board.ViewAt(x, y, 1, bricks), move);
        return move;
    }

    std::optional<TBrambloqPlayer> bot;
    TestBoard board;
};

TEST_F(BrambloqTest, NamesItself)
{
    EXPECT_EQ(bot->Name, "The Brambloq");
    EXPECT_EQ(bot->Message, "Ty Brammo !!!");
}

// On the first turn only the window is known; the path to the up-right corner (12, 8)
// goes up twice, then right twice. A wall that comes up on the path makes the bot plan
// again before its next step.
TEST_F(BrambloqTest, NewWallOnThePathForcesANewPlan)
{
    struct Case {
        bool wall;
        std::int16_t second;
    };
    for (const Case c : {Case{false, MoveUp}, Case{true, MoveRight}}) {
        SetUp();
        SeedRandom(SeedWhere(ExploresUpRight));
        ASSERT_EQ(Move(10, 10), MoveUp);
        if (c.wall) board.At(10, 8) = '#';
        EXPECT_EQ(Move(10, 9), c.second) << (c.wall ? "wall" : "no wall");
        // Either way the bot still makes for the corner.
        const auto& path = static_cast<const TPathTask&>(*Tasks.Slot[Tasks.Depth]);
        EXPECT_EQ(path.TargetX, 12);
        EXPECT_EQ(path.TargetY, 8);
    }
}

// A bean that turns up in view while the bot walks an exploring path wins at once; the
// bean path ignores further beans, and the rest of the exploring path is dropped.
TEST_F(BrambloqTest, BeanInViewTakesOverAnExploringPath)
{
    SeedRandom(SeedWhere(ExploresUpRight));
    ASSERT_EQ(Move(10, 10), MoveUp);

    board.At(10, 11) = 'g'; // two cells below (10, 9), over a remembered free cell
    EXPECT_EQ(Move(10, 9), MoveDown);

    board.At(11, 10) = 'g'; // right next to the bot, but it is already on a bean path
    EXPECT_EQ(Move(10, 10), MoveDown);

    // Left below: Idle, Explore and the exploring rest, which ends when it is next run.
    ASSERT_EQ(Tasks.Depth, 3);
    EXPECT_EQ(Tasks.Slot[1]->TaskKind, IdleTask);
    EXPECT_EQ(Tasks.Slot[2]->TaskKind, ExploreTask);
    const auto& rest = static_cast<const TPathTask&>(*Tasks.Slot[3]);
    EXPECT_TRUE(rest.Exploring);
    EXPECT_GT(rest.Next, rest.Length);
}

// A bean path does not look for beans while it keeps its plan. Planned again after a
// change of walls it loses its bean mark, looks like an exploring path, and a nearer
// bean then goes on top of its rest, which stays to be walked later.
TEST_F(BrambloqTest, ReplannedBeanPathTurnsToANearerBean)
{
    struct Case {
        bool wallChange;
        std::int16_t second;
    };
    const std::uint64_t explores = SeedWhere([] { return Random(100) > 60; });
    for (const Case c : {Case{false, MoveDown}, Case{true, MoveRight}}) {
        SetUp();
        board.At(10, 11) = '#';
        board.At(10, 12) = 'g'; // four steps round the wall, by the right
        SeedRandom(explores);
        ASSERT_EQ(Move(10, 10), MoveRight);

        board.At(13, 10) = 'g'; // a new bean two steps to the right
        if (c.wallChange) board.At(9, 9) = '#';
        EXPECT_EQ(Move(11, 10), c.second) << (c.wallChange ? "after a change" : "no change");
        const auto& top = static_cast<const TPathTask&>(*Tasks.Slot[Tasks.Depth]);
        if (!c.wallChange) {
            EXPECT_TRUE(top.ForBean);
            EXPECT_EQ(top.TargetX, 10);
            continue;
        }
        EXPECT_EQ(top.TargetX, 13);
        ASSERT_EQ(Tasks.Depth, 5);
        const auto& rest = static_cast<const TPathTask&>(*Tasks.Slot[4]);
        EXPECT_EQ(rest.TargetX, 10);
        EXPECT_EQ(rest.TargetY, 12);
        EXPECT_FALSE(rest.ForBean);
        EXPECT_FALSE(rest.Exploring);
        EXPECT_FALSE(rest.Planned);
        EXPECT_LE(rest.Next, rest.Length);
    }
}

// A bean under the bot is eaten this turn whatever it answers; a path of no steps to it
// would never settle a move, so it is not looked for.
TEST_F(BrambloqTest, BeanUnderTheBotIsNotSought)
{
    board.At(10, 10) = 'g';
    View = board.ViewAt(10, 10, 1);
    Observe();
    const int depth = Tasks.Depth;
    EXPECT_EQ(FindBean(), 0);
    EXPECT_EQ(Tasks.Depth, depth);
    board.At(12, 11) = 'v';
    View = board.ViewAt(10, 10, 1);
    Observe();
    EXPECT_EQ(FindBean(), 1);
    EXPECT_EQ(static_cast<const TPathTask&>(*Tasks.Slot[Tasks.Depth]).Length, 3);
}

// About one turn in five with bricks starts with a Dig task: the brick action goes against
// the first wall in the order up, right, down, left; without a wall the turn goes on.
TEST_F(BrambloqTest, DigOpensTheFirstWallNextToTheBot)
{
    struct Case {
        int wallsAt[2][2];
        std::int16_t move;
    };
    const Case cases[] = {
        {{{11, 10}, {9, 10}}, BrickRight},
        {{{9, 10}, {10, 11}}, BrickDown},
        {{{10, 9}, {9, 10}}, BrickUp},
    };
    const std::uint64_t digs = SeedWhere([] { return Random(100) <= 20; });
    for (const Case& c : cases) {
        SetUp();
        for (const auto& w : c.wallsAt) board.At(w[0], w[1]) = '#';
        SeedRandom(digs);
        EXPECT_EQ(Move(10, 10, 1), c.move);
    }
    // Nothing to dig: the Dig task is dropped and the turn ends with a step.
    SetUp();
    SeedRandom(digs);
    const std::int16_t move = Move(10, 10, 1);
    EXPECT_GE(move, MoveUp);
    EXPECT_LE(move, MoveLeft);
    // Without bricks no Dig task is drawn for.
    SetUp();
    board.At(11, 10) = '#';
    SeedRandom(digs);
    EXPECT_LE(Move(10, 10, 0), MoveLeft);
}

// A path to the bot's own cell has length 0; when such a path must be planned again it
// gives up with a random step and is dropped.
TEST_F(BrambloqTest, PathToOwnCellEndsInARandomStep)
{
    Move(10, 10);
    TPathTask task;
    EXPECT_EQ(PlanPath(task, 10, 10), 0);
    EXPECT_TRUE(task.Planned);
    EXPECT_EQ(task.Length, 0);

    task.Planned = false;
    task.Length = 3;
    const int depth = Tasks.Depth;
    const std::uint64_t seed = 11;
    SeedRandom(seed);
    const std::int16_t expected = static_cast<std::int16_t>(Random(4) + 1); // every neighbour is free
    SeedRandom(seed);
    Settled = false;
    EXPECT_EQ(FollowPath(task), expected);
    EXPECT_TRUE(Settled);
    EXPECT_EQ(Tasks.Depth, depth);
}

TEST_F(BrambloqTest, RandomStepTakesTheLastOfSeventeenDrawsWhenNothingIsSafe)
{
    board.At(10, 9) = 'H';
    board.At(11, 10) = '#';
    board.At(10, 11) = 's';
    board.At(9, 10) = '?';
    View = board.ViewAt(10, 10, 1);
    SeedRandom(3);
    int last = 0;
    for (int i = 0; i < 17; ++i) last = Random(4);
    const std::int32_t after = Random(1 << 30);
    SeedRandom(3);
    EXPECT_EQ(RandomStep(), last + 1);
    EXPECT_EQ(Random(1 << 30), after);
}

// A winding corridor seen in full: a target 128 steps away is planned and the steps lead
// there, one step farther is no path at all.
TEST_F(BrambloqTest, PathsLongerThanTheStepListAreRefused)
{
    // Rows 2, 4, 6, ... of the field are open, joined at alternate ends.
    TestBoard snake;
    snake.Rows.assign(29, std::string(35, '#'));
    for (int y = 2; y <= 26; y += 2) {
        for (int x = 2; x <= 32; ++x) snake.At(x, y) = '.';
        if (y < 26) snake.At((y / 2) % 2 == 1 ? 32 : 2, y + 1) = '.';
    }
    for (int x = 2; x <= 32; x += 5)
        for (int y = 2; y <= 27; y += 5) {
            View = snake.ViewAt(x, y, 1);
            Observe();
        }
    View = snake.ViewAt(2, 2, 1);

    TPathTask task;
    ASSERT_EQ(PlanPath(task, 2, 10), 128);
    int x = 2, y = 2;
    for (int i = 1; i <= task.Length; ++i) {
        x += DX[task.Steps[i]];
        y += DY[task.Steps[i]];
        ASSERT_EQ(snake.At(x, y), '.') << "step " << i;
    }
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 10);

    EXPECT_EQ(PlanPath(task, 3, 10), -1);
    EXPECT_FALSE(task.Planned);
    EXPECT_EQ(task.Length, 0);
}

// The board is remembered over a lost life and forgotten at the next game.
TEST_F(BrambloqTest, MemoryLastsTheGameNotTheSeries)
{
    Move(10, 10);
    Move(14, 10);
    bot->Born(board.ViewAt(14, 10, 1));
    View = board.ViewAt(14, 10, 1);
    TPathTask task;
    EXPECT_EQ(PlanPath(task, 8, 12), 8);

    bot->InitGame(1);
    bot->Born(board.ViewAt(14, 10, 1));
    EXPECT_EQ(PlanPath(task, 8, 12), -1);
}

// Every popped task is released after its run; Born releases what is left.
TEST_F(BrambloqTest, TasksAreReleased)
{
    EXPECT_EQ(TTask::Live(), 2);
    SeedRandom(21);
    int x = 10, y = 10;
    for (int turn = 0; turn < 300; ++turn) {
        if (turn % 7 == 0) board.At(1 + turn % 20, 1 + (turn / 20) % 20) = 'g';
        const std::int16_t move = Move(x, y, turn % 3);
        if (move >= MoveUp && move <= MoveLeft && board.Word(x + StepDX(move), y + StepDY(move)) != WallFlag) {
            x += StepDX(move);
            y += StepDY(move);
            board.At(x, y) = '.';
        }
        ASSERT_EQ(TTask::Live(), Tasks.Depth) << "turn " << turn;
        ASSERT_GE(Tasks.Depth, 2);
    }
    bot->Born(board.ViewAt(x, y, 1));
    EXPECT_EQ(TTask::Live(), 2);
    bot.reset();
    EXPECT_EQ(TTask::Live(), 0);
}

TEST(BrambloqTaskStack, FullStackRefusesAndReleasesThePush)
{
    TTaskStack stack;
    const int before = TTask::Live();
    for (int i = 0; i < TTaskStack::Capacity; ++i) ASSERT_NE(stack.Push(std::make_unique<TTask>(IdleTask)), nullptr);
    EXPECT_EQ(stack.Push(std::make_unique<TTask>(DigTask)), nullptr);
    EXPECT_EQ(stack.Depth, TTaskStack::Capacity);
    EXPECT_EQ(TTask::Live(), before + TTaskStack::Capacity);
    EXPECT_EQ(stack.Pop()->TaskKind, IdleTask);
    stack.Clear();
    EXPECT_EQ(stack.Depth, 0);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(TTask::Live(), before);
}

} // namespace

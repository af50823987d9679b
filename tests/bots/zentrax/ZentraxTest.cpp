#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bots/zentrax/ZentraxPlayer.h"
#include "player/CellWord.h"
#include "player/Console.h"
#include "tests/bots/common/ViewPicture.h"

namespace {

using Picture = std::vector<std::string>;

const Picture Empty = {".....", ".....", ".....", ".....", "....."};

// Zentrax always plays in seat 2; its own presence flag stands in the middle of every view.
TView View(const Picture& rows, int bricks = 0, int voracious = 0, int invisible = 0, int x = 10, int y = 10)
{
    TView v = ViewFromPicture(x, y, rows, 2);
    v.Bricks = static_cast<std::int16_t>(bricks);
    v.Voracious = static_cast<std::int16_t>(voracious);
    v.Invisible = static_cast<std::int16_t>(invisible);
    return v;
}

class ZentraxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::testing::internal::CaptureStdout(); // Born writes its position
        bot.Born(View(Empty));
        ::testing::internal::GetCapturedStdout();
    }

    std::int16_t Move(const TView& v)
    {
        std::int16_t move = 0;
        bot.MakeMove(v, move);
        return move;
    }

    TZentraxPlayer bot;
};

TEST_F(ZentraxTest, NamesItself)
{
    EXPECT_EQ(bot.Name, "Zentrax");
    EXPECT_TRUE(bot.Message.Empty());
}

struct OrderCase {
    Picture picture;
    std::int16_t move;
};

// Equal scores go right, then left, then down, then up; walled in without bricks the
// answer is a brick action, which the engine ignores.
TEST_F(ZentraxTest, EqualScoresPreferRightLeftDownUp)
{
    const OrderCase cases[] = {
        {Empty, MoveRight},
        {{".....", ".....", "...#.", ".....", "....."}, MoveLeft},
        {{".....", ".....", ".#.#.", ".....", "....."}, MoveDown},
        {{".....", ".....", ".#.#.", "..#..", "....."}, MoveUp},
        {{".....", "..#..", ".#.#.", "..#..", "....."}, BrickRight},
    };
    for (const OrderCase& c : cases) {
        SetUp();
        EXPECT_EQ(Move(View(c.picture)), c.move) << c.picture[1] << "|" << c.picture[2] << "|" << c.picture[3];
    }
}

TEST_F(ZentraxTest, TurningBackCostsOneHundred)
{
    ASSERT_EQ(Move(View(Empty)), MoveRight);
    TZentraxScores s = bot.Score(View(Empty, 0, 0, 0, 11, 10));
    EXPECT_EQ(s.Left, -100);
    EXPECT_EQ(s.Right, 0);
    EXPECT_EQ(s.Up, 0);
    EXPECT_EQ(s.Down, 0);

    // Once it has gone left, the way back is to the right.
    SetUp();
    ASSERT_EQ(Move(View({".....", ".....", "...#.", ".....", "....."})), MoveLeft);
    s = bot.Score(View(Empty, 0, 0, 0, 9, 10));
    EXPECT_EQ(s.Right, -100);
    EXPECT_EQ(s.Left, 0);
}

// The bean's value halves from cell to cell in the order cells leave the breadth-first
// queue, not by distance: the left neighbour, taken early, gets more than up and down.
TEST_F(ZentraxTest, GoldenBeanTwoCellsRightSpreadsInQueueOrder)
{
    const TView v = View({".....", ".....", "....g", ".....", "....."});
    const TZentraxScores s = bot.Score(v);
    EXPECT_EQ(s.Right, 1500);
    EXPECT_EQ(s.Left, 5);
    EXPECT_EQ(s.Up, 2);
    EXPECT_EQ(s.Down, 1);
    EXPECT_EQ(Move(v), MoveRight);
}

struct HunterCase {
    int voracious, invisible;
    std::int16_t right;
};

TEST_F(ZentraxTest, HunterNextDoorRepelsUnlessVoraciousOrInvisible)
{
    const Picture hunterRight = {".....", ".....", "...H.", ".....", "....."};
    const HunterCase cases[] = {{0, 0, -16000}, {0, 3, -3200}, {5, 3, -3200}, {5, 0, 0}};
    for (const HunterCase& c : cases) {
        SetUp();
        EXPECT_EQ(bot.Score(View(hunterRight, 0, c.voracious, c.invisible)).Right, c.right)
            << "voracious " << c.voracious << " invisible " << c.invisible;
    }
    SetUp();
    EXPECT_NE(Move(View(hunterRight)), MoveRight);
}

struct RivalCase {
    Picture picture;
    int voracious;
    std::int16_t right;
};

// Another contestant is prey while voracious, worth 500 per turn left, but only on its
// own cell: the value does not spread.
TEST_F(ZentraxTest, RivalsAttractOnlyFromTheNeighbouringCell)
{
    const RivalCase cases[] = {
        {{".....", ".....", "...1.", ".....", "....."}, 7, 3500},
        {{".....", ".....", "....3", ".....", "....."}, 7, 0},
        {{".....", ".....", "...4.", ".....", "....."}, 0, -500},
    };
    for (const RivalCase& c : cases) {
        SetUp();
        EXPECT_EQ(bot.Score(View(c.picture, 0, c.voracious)).Right, c.right) << c.picture[2];
    }
    SetUp();
    EXPECT_EQ(Move(View({".....", ".....", "1....", ".....", "....."}, 0, 7)), MoveRight);
    SetUp();
    EXPECT_EQ(Move(View({".....", ".....", ".1...", ".....", "....."}, 0, 7)), MoveLeft);
}

TEST(ZentraxCellValue, TermsAddUpAndOwnPresenceCountsNothing)
{
    struct Case {
        std::int32_t word;
        int voracious, invisible;
        std::int16_t value;
        bool spreads;
    };
    const Case cases[] = {
        {PresenceFlag(2), 0, 0, 0, false},
        {PresenceFlag(2), 4, 0, 0, false},
        {PresenceFlag(1) | PresenceFlag(3) | PresenceFlag(4), 0, 0, -500, false},
        {GoldenBean | StickBean, 0, 0, 0, true},
        {VoraciousBean | BrickBean | InvisibilityBean, 0, 0, 1000, true},
        {ConfusionBean | QuestionBean, 0, 0, -700, false},
        {HunterMark | GoldenBean, 2, 0, 3000, true},
        {HunterMark | PresenceFlag(3), 1, 1, -2700, true},
    };
    for (const Case& c : cases) {
        bool spreads = !c.spreads;
        EXPECT_EQ(CellValue(c.word, c.voracious, c.invisible, spreads), c.value) << std::hex << c.word;
        EXPECT_EQ(spreads, c.spreads) << std::hex << c.word;
    }
}

struct BrickCase {
    int bricks;
    std::int16_t right;
    std::int16_t move;
};

// A wall in front of a golden bean is scored as open, less 800 divided by the bricks held.
TEST_F(ZentraxTest, WallIsOpenedWhenWhatLiesBehindIsWorthTheBrick)
{
    const Picture wallBeforeBean = {".....", ".....", "...#g", ".....", "....."};
    const BrickCase cases[] = {{0, -7000, MoveUp}, {1, 700, BrickRight}, {2, 1100, BrickRight}, {3, 1234, BrickRight}};
    for (const BrickCase& c : cases) {
        SetUp();
        const TView v = View(wallBeforeBean, c.bricks);
        EXPECT_EQ(bot.Score(v).Right, c.right) << c.bricks << " bricks";
        EXPECT_EQ(Move(v), c.move) << c.bricks << " bricks";
    }
    // Scoring puts the wall back: the window is the view again.
    SetUp();
    const TView v = View(wallBeforeBean, 2);
    bot.Score(v);
    EXPECT_EQ(bot.Window[3][2], WallFlag);
}

// An empty wall neighbour costs the brick and loses to an open step.
TEST_F(ZentraxTest, EmptyWallIsNotWorthABrick)
{
    const TView v = View({".....", "..#..", ".#.#.", ".....", "....."}, 2);
    const TZentraxScores s = bot.Score(v);
    EXPECT_EQ(s.Up, -400);
    EXPECT_EQ(s.Right, -400);
    EXPECT_EQ(Move(v), MoveDown);
}

// Totals that pass the 16-bit range are held at its end: a crowd of hunters never wraps
// round into an attraction.
TEST_F(ZentraxTest, HunterCrowdHoldsAtTheBottomOfTheRange)
{
    const TView v = View({"HHHHH", "HHHHH", "HH.HH", "HHHHH", "HHHHH"});
    const TZentraxScores s = bot.Score(v);
    constexpr std::int16_t bottom = std::numeric_limits<std::int16_t>::min();
    EXPECT_EQ(s.Up, bottom);
    EXPECT_EQ(s.Down, bottom);
    EXPECT_LT(s.Left, -28000);
    EXPECT_LT(s.Right, -28000);
    // The least crowded side wins; a wrapped total would have made up or down the best.
    EXPECT_EQ(Move(v), s.Left > s.Right ? MoveLeft : MoveRight);
}

// Each decision adds 80 to the cell stood on and every count decays by one per turn, so
// a cell costs 100 for each full 80: one visit is free, a second one soon after is not.
TEST_F(ZentraxTest, RepeatedVisitsMakeACellCostly)
{
    const std::int16_t expected[] = {0, -100, -200};
    for (int visits = 1; visits <= 3; ++visits) {
        SetUp();
        for (int i = 0; i < visits; ++i) Move(View(Empty));
        EXPECT_EQ(bot.Score(View(Empty, 0, 0, 0, 10, 11)).Up, expected[visits - 1]) << visits << " visits";
    }
    // A new life forgets the visits and the last move.
    bot.Born(View(Empty));
    const TZentraxScores s = bot.Score(View(Empty, 0, 0, 0, 10, 11));
    EXPECT_EQ(s.Up, 0);
    EXPECT_EQ(s.Left, 0);
}

TEST_F(ZentraxTest, BornWritesItsPositionAtRow24)
{
    ::testing::internal::CaptureStdout();
    bot.Born(View(Empty, 0, 0, 0, 7, 19));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Born at 7,19     ");

    SetConsoleIsTerminal(true);
    ::testing::internal::CaptureStdout();
    bot.Born(View(Empty, 0, 0, 0, 7, 19));
    const std::string out = ::testing::internal::GetCapturedStdout();
    SetConsoleIsTerminal(false);
    EXPECT_EQ(out, "\x1b[24;1HBorn at 7,19     ");
}

} // namespace

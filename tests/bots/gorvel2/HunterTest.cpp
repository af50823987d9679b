/*
 * Shows the hunters small window pictures and compares the moves they answer. A hunter that knows
 * of a recent sighting chases it; otherwise it wanders towards a goal drawn at random. Sightings
 * and the plan of walls live in tables the four members share, so the order in which seats move
 * matters. Where a goal is drawn, the test predicts it by replaying the generator from the same
 * seed.
 */
#include <ostream>
#include <string>
#include <vector>

#include "tests/bots/common/ViewPicture.h"
#include "tests/bots/gorvel2/HunterTeam.h"

using gorvel2::LastSaw;
using gorvel2::Plan;
using gorvel2::We;

namespace {

const std::vector<std::string> Open = {".....", ".....", ".....", ".....", "....."};
const std::vector<std::string> WalledIn = {".....", "..#..", ".#.#.", "..#..", "....."};

// The goal the next two draws give, and the draw after them.
struct Draws {
    int goalX, goalY, next;
};

Draws ExpectedDraws(std::uint64_t seed)
{
    // Leaves the generator advanced, so the caller has to seed it again with the same value before
    // the move under test. X is drawn before Y; swapping them would predict another goal.
    SeedRandom(seed);
    Draws d;
    d.goalX = Random(33) + 1;
    d.goalY = Random(27) + 1;
    d.next = Random(1000000);
    return d;
}

TEST(HunterPlayer, NameAndStartingFields)
{
    gorvel2::TMyPlayer p;
    EXPECT_EQ(p.Name, "myGor-Vel 1.247");
    EXPECT_TRUE(p.Message.Empty());
    EXPECT_FALSE(p.Wandering);
    EXPECT_EQ(p.GoalX, 0);
    EXPECT_EQ(p.GoalY, 0);
}

// Each shared table is reset by one seat only; seat 8 resets nothing shared.
TEST(HunterInitGame, EachSeatResetsItsSharedTable)
{
    for (int n = 5; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // These marks differ from the reset values and are refilled for each seat, so one seat's
        // reset cannot pass for the next one's.
        Plan(5, 5) = 9;
        Plan(0, 0) = 9;
        LastSaw[2] = {4, 4, 4};
        We[3] = {0, 3, 3};
        gorvel2::TMyPlayer p;
        p.Turn = 17;
        p.Wandering = true;
        p.GoalX = 20;
        p.InitGame(static_cast<std::int16_t>(n));
        EXPECT_EQ(p.Turn, 0);
        EXPECT_EQ(p.Number, n);
        EXPECT_TRUE(p.Wandering); // goal walking survives into the next game
        EXPECT_EQ(p.GoalX, 20);
        EXPECT_EQ(We[3].CellX, n == 5 ? 16 : 3);
        EXPECT_EQ(We[3].CellY, n == 5 ? 13 : 3);
        // Time -2 is too old from the first move on: 1 - (-2) is 3, and only differences below 2
        // count as recent.
        EXPECT_EQ(LastSaw[2].Time, n == 6 ? -2 : 4);
        EXPECT_EQ(LastSaw[2].CellX, n == 6 ? -2 : 4);
        EXPECT_EQ(Plan(5, 5), n == 7 ? 0 : 9);
        EXPECT_EQ(Plan(0, 0), n == 7 ? -1 : 9);
    }
}

struct QuarryCase {
    const char* name;
    int x, y;
    std::vector<std::string> picture;
    std::int16_t expected;
};

void PrintTo(const QuarryCase& c, std::ostream* os) { *os << c.name; }

class HunterQuarry : public HunterTeam, public ::testing::WithParamInterface<QuarryCase> {};

TEST_P(HunterQuarry, ChasesTheRightContestant)
{
    const QuarryCase& c = GetParam();
    EXPECT_EQ(Move(5, ViewFromPicture(c.x, c.y, c.picture)), c.expected);
    EXPECT_FALSE(Seat(5).Wandering);
}

// Moves 1 to 4 are up, right, down and left. In the first case the contestants stand at x 12 and
// 15, 4 and 1 cells from x 16, so the second is chased.
INSTANTIATE_TEST_SUITE_P(
    Cases, HunterQuarry,
    ::testing::Values(
        // Contestant 1 is next to the member, contestant 2 nearer the reference point (16, 13).
        QuarryCase{"NearestToReferencePoint", 13, 13, {".....", ".....", ".1..2", ".....", "....."}, 2},
        // Both two cells from (16, 13): the lower seat is chased.
        QuarryCase{"TieGoesToLowerSeat", 16, 13, {".....", ".....", "3...2", ".....", "....."}, 2},
        QuarryCase{"TieGoesToLowerSeatVertically", 16, 13, {"..4..", ".....", ".....", ".....", "..1.."}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HunterTeam, SightingCountsForTwoTurnsOnly)
{
    EXPECT_EQ(Move(5, ViewFromPicture(16, 13, {".....", ".....", "....1", ".....", "....."})), 2);
    EXPECT_EQ(Move(5, ViewFromPicture(16, 13, Open)), 2); // seen last turn: still chased
    EXPECT_FALSE(Seat(5).Wandering);
    // Turn 3 less time 1 is 2, which no longer counts. The move is not checked, as it depends on a
    // goal just drawn.
    Move(5, ViewFromPicture(16, 13, Open)); // seen two turns ago: no quarry
    EXPECT_TRUE(Seat(5).Wandering);
}

TEST_F(HunterTeam, MembersShareSightingsWithinTheTurn)
{
    Move(5, ViewFromPicture(16, 13, {".....", ".....", "....1", ".....", "....."}));
    // Member 6 sees nobody but chases what member 5 saw at (18, 13).
    EXPECT_EQ(Move(6, ViewFromPicture(22, 13, Open)), 4);
    EXPECT_FALSE(Seat(6).Wandering);
}

TEST_F(HunterTeam, SightingByMemberWithLaterCounterCounts)
{
    Move(5, ViewFromPicture(16, 13, Open));
    Move(5, ViewFromPicture(16, 13, Open));
    Move(5, ViewFromPicture(16, 13, {".....", ".....", "....1", ".....", "....."})); // Turn 3
    // An absolute difference would be 2 and rule the sighting out; the signed one, -2, passes.
    EXPECT_EQ(Move(6, ViewFromPicture(22, 13, Open)), 4); // Turn 1: 1 - 3 is recent
    EXPECT_FALSE(Seat(6).Wandering);
}

// Walled in on four sides: no path, so a new goal is drawn and the random step draws nothing.
class HunterWalledIn : public HunterTeam, public ::testing::WithParamInterface<bool> {};

TEST_P(HunterWalledIn, StaysAfterDrawingOnlyTheGoal)
{
    Seat(5).Wandering = GetParam();
    Seat(5).GoalX = 20;
    Seat(5).GoalY = 20;
    const Draws expected = ExpectedDraws(77);
    SeedRandom(77);
    EXPECT_EQ(Move(5, ViewFromPicture(10, 10, WalledIn)), 0);
    EXPECT_EQ(Seat(5).GoalX, expected.goalX);
    EXPECT_EQ(Seat(5).GoalY, expected.goalY);
    // Matches only if the move drew exactly two numbers; a random step drawing a third would shift
    // the sequence.
    EXPECT_EQ(Random(1000000), expected.next);
}

INSTANTIATE_TEST_SUITE_P(AlreadyWandering, HunterWalledIn, ::testing::Bool());

struct GoalCase {
    const char* name;
    int goalX, goalY;
    bool goalBlocked;
    bool expectNewGoal;
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.name; }

class HunterGoal : public HunterTeam, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(HunterGoal, ReplacedOnlyWhenReachedOrBlocked)
{
    const GoalCase& c = GetParam();
    Seat(5).Wandering = true;
    Seat(5).GoalX = c.goalX;
    Seat(5).GoalY = c.goalY;
    // Cell (20, 20) lies outside the window, which spans 8 to 12 both ways, so the view does not
    // overwrite this mark.
    if (c.goalBlocked) Plan(c.goalX, c.goalY) = -4;
    const Draws expected = ExpectedDraws(5);
    SeedRandom(5);
    const std::int16_t move = Move(5, ViewFromPicture(10, 10, Open));
    EXPECT_GE(move, 1);
    EXPECT_LE(move, 4);
    EXPECT_TRUE(Seat(5).Wandering);
    if (c.expectNewGoal) {
        EXPECT_EQ(Seat(5).GoalX, expected.goalX);
        EXPECT_EQ(Seat(5).GoalY, expected.goalY);
    } else {
        EXPECT_EQ(Seat(5).GoalX, c.goalX);
        EXPECT_EQ(Seat(5).GoalY, c.goalY);
        // The kept goal (20, 10) lies straight to the right, so the step is certain; a fresh goal
        // allows only the range check above.
        EXPECT_EQ(move, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HunterGoal,
    ::testing::Values(GoalCase{"Reached", 10, 10, false, true},
                      GoalCase{"BlockedInPlan", 20, 20, true, true},
                      GoalCase{"KeptWhileReachable", 20, 10, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HunterTeam, BornStartsAFreshGoal)
{
    Seat(5).Wandering = true;
    // Unlike InitGame, Born clears the flag, so the next move without a quarry draws a new goal
    // instead of walking on to the old one.
    Seat(5).Born(ViewFromPicture(10, 10, Open));
    EXPECT_FALSE(Seat(5).Wandering);
}

} // namespace

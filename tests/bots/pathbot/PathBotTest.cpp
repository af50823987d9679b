#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bots/pathbot/CPlayer.h"
#include "bots/pathbot/Navigation.h"
#include "tests/bots/pathbot/PathBotFixture.h"

namespace {

const std::vector<std::string> Open = {".....", ".....", ".....", ".....", "....."};
const std::vector<std::string> WalledIn = {"#####", "##.##", "#...#", "##.##", "#####"};
const std::vector<std::string> Boxed = {"#####", "#####", "##.##", "#####", "#####"};

struct DecisionCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::tuple<int, int, TCellWord>> extra; // flags added at (dx, dy)
    int voracious;
    int expected;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class PathBotDecision : public PathBotTest, public ::testing::WithParamInterface<DecisionCase> {};

// In an open window with nothing worth taking, navigation heads for the nearest
// never-seen cell first in the column walk, three cells to the left: move 4.
TEST_P(PathBotDecision, FirstMoveOfAGame)
{
    const DecisionCase& c = GetParam();
    TView v = View(c.picture, 10, 10, 0, c.voracious);
    for (auto [dx, dy, flags] : c.extra) v.At(dx, dy) |= flags;
    EXPECT_EQ(cplayer_MakeMove(v), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LocalPaths, PathBotDecision,
    ::testing::Values(
        DecisionCase{"NothingLocalNavigates", Open, {}, 0, 4},
        DecisionCase{"BrickBeanWorthTwoLoses", {".....", ".....", "...b.", ".....", "....."}, {}, 0, 4},
        DecisionCase{"InvisibilityBeanWorthTwoLoses", {".....", ".....", "...i.", ".....", "....."}, {}, 0, 4},
        DecisionCase{"TwoBeansWorthFourWin", {".....", ".....", "...bi", ".....", "....."}, {}, 0, 2},
        DecisionCase{"GoldenBeanWins", {".....", "..g..", ".....", ".....", "....."}, {}, 0, 1},
        // Up holds a hunter on 10 points: every depth whose best path starts there is
        // passed over; depth 2 to the right (5 + 7) is taken, since depth 3's best (15)
        // starts up again.
        DecisionCase{"ForbiddenFirstStepPassesDepthOver",
                     {"#####", "##H##", "##.gg", "#####", "#####"},
                     {{0, -1, GoldenBean | VoraciousBean}, {2, 0, InvisibilityBean}}, 0, 2},
        // Every depth's best path starts on the hunter: navigation decides.
        DecisionCase{"AllDepthsForbiddenNavigates",
                     {"#####", "##H##", "...g#", "#####", "#####"}, {{0, -1, GoldenBean}}, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Hunters, PathBotDecision,
    ::testing::Values(
        // Not voracious: the best path that starts elsewhere goes round the hunter to the bean.
        DecisionCase{"BeanUnderHunterAvoided", {".....", ".....", "...H.", ".....", "....."}, {{1, 0, GoldenBean}}, 0, 1},
        DecisionCase{"BeanUnderHunterTakenWhenVoracious", {".....", ".....", "...H.", ".....", "....."}, {{1, 0, GoldenBean}}, 5, 2},
        DecisionCase{"HunterOnTheWayAvoided", {"##.##", "##.##", ".H.##", "#####", "#####"}, {}, 0, 1},
        DecisionCase{"HunterOnTheWayIgnoredWhenVoracious", {"##.##", "##.##", ".H.##", "#####", "#####"}, {}, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct BreakOutCase {
    const char* name;
    int x;
    int bricks;
    bool breaksOut;
};

void PrintTo(const BreakOutCase& c, std::ostream* os) { *os << c.name; }

class PathBotBreakOut : public PathBotTest, public ::testing::WithParamInterface<BreakOutCase> {};

// Boxed in with bricks: a brick action in a random direction from rand. At x = 32 the
// right neighbour lies outside the map and is not counted, so it never fires there.
TEST_P(PathBotBreakOut, BrickActionWhenBoxedIn)
{
    const BreakOutCase& c = GetParam();
    pathbot::SeedRand(9);
    const int random = pathbot::Rand() % 4 + 5;
    pathbot::SeedRand(9);
    EXPECT_EQ(cplayer_MakeMove(View(Boxed, c.x, 10, c.bricks)), c.breaksOut ? random : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathBotBreakOut,
    ::testing::Values(BreakOutCase{"OneBrick", 10, 1, true},
                      BreakOutCase{"NoBricks", 10, 0, false},
                      BreakOutCase{"MapEdge", 32, 1, false},
                      BreakOutCase{"LastColumnInside", 31, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A confusion bean on the only way to the target.
const std::vector<std::string> BadBeanAhead = {"#####", "#####", ".c.##", "#####", "#####"};
// The same, with a way round it over the top.
const std::vector<std::string> BadBeanWithDetour = {"#...#", "..#.#", ".c..#", "#####", "#####"};

TEST_F(PathBotTest, TwoBrickActionsOnBadBeanInTheWay)
{
    EXPECT_EQ(cplayer_MakeMove(View(BadBeanAhead, 10, 10, 2)), 8);
    // The second action follows whatever the view shows.
    EXPECT_EQ(cplayer_MakeMove(View(Open, 10, 10, 1)), 8);
    EXPECT_EQ(cplayer_MakeMove(View(Open, 10, 10, 1)), 4);
}

TEST_F(PathBotTest, BrickActionDueCarriesIntoNextGame)
{
    EXPECT_EQ(cplayer_MakeMove(View(BadBeanAhead, 10, 10, 2)), 8);
    cplayer_InitGame(Seat);
    EXPECT_EQ(cplayer_MakeMove(View(Open, 20, 20, 0)), 8);
}

struct BadBeanCase {
    const char* name;
    std::vector<std::string> picture;
    int bricks;
    int expected;
};

void PrintTo(const BadBeanCase& c, std::ostream* os) { *os << c.name; }

class PathBotBadBean : public PathBotTest, public ::testing::WithParamInterface<BadBeanCase> {};

TEST_P(PathBotBadBean, AvoidedWhileAnotherWayExists)
{
    const BadBeanCase& c = GetParam();
    EXPECT_EQ(cplayer_MakeMove(View(c.picture, 10, 10, c.bricks)), c.expected);
    EXPECT_EQ(pathbot::isBricking, c.expected == 8 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathBotBadBean,
    ::testing::Values(BadBeanCase{"OnlyWayOneBrickStepsOnIt", BadBeanAhead, 1, 4},
                      BadBeanCase{"OnlyWayTwoBricksBricksIt", BadBeanAhead, 2, 8},
                      BadBeanCase{"DetourOneBrick", BadBeanWithDetour, 1, 2},
                      BadBeanCase{"DetourTwoBricks", BadBeanWithDetour, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With probability 1/3 the cell a decision stepped into is forbidden for the next one.
TEST_F(PathBotTest, CellSteppedIntoMayBeForbiddenForNextDecision)
{
    const TView golden = View({".....", ".....", "...g.", ".....", "....."});
    for (bool forbidden : {true, false}) {
        SCOPED_TRACE(forbidden);
        unsigned seed = 1;
        for (;; ++seed) {
            pathbot::SeedRand(seed);
            if ((pathbot::Rand() % 3 == 0) == forbidden) break;
        }
        cplayer_InitGame(Seat);
        pathbot::nForbiddenMove = 0;
        pathbot::SeedRand(seed);
        EXPECT_EQ(cplayer_MakeMove(golden), 2);
        // The step did not happen: the same view again.
        if (forbidden)
            EXPECT_NE(cplayer_MakeMove(golden), 2);
        else
            EXPECT_EQ(cplayer_MakeMove(golden), 2);
    }
}

TEST(BystryVorn, ForwardsToPathbot)
{
    TCPlayer p;
    EXPECT_EQ(p.Name, "Bystry Vorn");
    EXPECT_TRUE(p.Message.Empty());
    p.InitGame(4);
    pathbot::isBricking = 0;
    std::int16_t move = 0;
    p.MakeMove(ViewFromPicture(10, 10, {".....", "..g..", ".....", ".....", "....."}, 4), move);
    EXPECT_EQ(move, 1);
    EXPECT_EQ(pathbot::nTurn, 1);
}

} // namespace

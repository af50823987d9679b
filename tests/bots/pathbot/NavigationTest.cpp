#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bots/pathbot/Navigation.h"
#include "tests/bots/pathbot/PathBotFixture.h"

using namespace pathbot;

namespace {

TEST_F(PathBotTest, FirstTargetIsNearestNeverSeenCell)
{
    // Open window at (10, 10): the never-seen cells three steps away are (7, 10),
    // (10, 7), (10, 13) and (13, 10); the column walk meets (7, 10) first.
    cplayer_MakeMove(View({".....", ".....", ".....", ".....", "....."}));
    EXPECT_EQ(iActNavPoint.X, 7);
    EXPECT_EQ(iActNavPoint.Y, 10);
}

TEST_F(PathBotTest, FirstTargetBehindWindowWalls)
{
    // Only the corridor downwards leads out of the window.
    cplayer_MakeMove(View({"#####", "#...#", "#...#", "##.##", "##.##"}));
    EXPECT_EQ(iActNavPoint.X, 10);
    EXPECT_EQ(iActNavPoint.Y, 13);
}

TEST_F(PathBotTest, NoCandidateTargetsOwnCell)
{
    cplayer_MakeMove(View({"#####", "#####", "##.##", "#####", "#####"}));
    EXPECT_EQ(iActNavPoint.X, 10);
    EXPECT_EQ(iActNavPoint.Y, 10);
}

struct TargetCase {
    const char* name;
    int botX;
    std::vector<std::pair<int, int>> seenAt; // (x, turn) on the corridor; the rest seen in turn 9
    int expectedX;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ExplorationTarget : public PathBotTest, public ::testing::WithParamInterface<TargetCase> {};

// Everything reachable has been seen: a corridor on row 10 from x 5 to 15, walls around.
TEST_P(ExplorationTarget, FreeCellSeenLongestAgo)
{
    const TargetCase& c = GetParam();
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            iWall[x][y] = 1;
            iSaw[x][y] = 9;
        }
    for (int x = 5; x <= 15; ++x) iWall[x][10] = 0;
    for (auto [x, turn] : c.seenAt) iSaw[x][10] = turn;
    TView v = View({".....", ".....", ".....", ".....", "....."}, c.botX, 10);
    const TStep target = Nav_FindPoint(v);
    EXPECT_EQ(target.X, c.expectedX);
    EXPECT_EQ(target.Y, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplorationTarget,
    ::testing::Values(TargetCase{"OldestWinsOverNearer", 10, {{5, 3}, {11, 4}}, 5},
                      TargetCase{"NearestOfEquallyOld", 11, {{6, 3}, {14, 3}}, 14},
                      TargetCase{"ColumnWalkSettlesFullTie", 10, {{6, 3}, {14, 3}}, 6},
                      TargetCase{"OwnCellNeverChosen", 10, {{10, 1}, {12, 3}}, 12},
                      TargetCase{"NearestWhenAllSeenAlike", 5, {}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include <ostream>
#include <utility>
#include <vector>

#include "tests/bots/gorvel2/HunterTeam.h"

using gorvel2::Plan;

namespace {

struct PathCase {
    const char* name;
    int fromX, fromY, toX, toY;
    std::vector<std::pair<int, int>> blocked; // cells seen as walls
    std::vector<std::pair<int, int>> seenFree; // cells seen free, even outside the area
    std::int16_t expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ShortestPath : public HunterTeam, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ShortestPath, FirstStep)
{
    const PathCase& c = GetParam();
    for (auto [x, y] : c.blocked) Plan(x, y) = -3;
    for (auto [x, y] : c.seenFree) Plan(x, y) = 3;
    EXPECT_EQ(Seat(5).FindShortestPath(c.fromX, c.fromY, c.toX, c.toY), c.expected);
}

// Searching from the target with neighbours left, right, up, down and keeping the first
// predecessor makes each of these diagonal cases take one particular of its two paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortestPath,
    ::testing::Values(
        PathCase{"TieFromUpperLeftGoesDown", 10, 10, 11, 11, {}, {}, 3},
        PathCase{"TieFromLowerRightGoesUp", 12, 12, 11, 11, {}, {}, 1},
        PathCase{"TieFromLowerLeftGoesUp", 10, 12, 11, 11, {}, {}, 1},
        PathCase{"TieFromUpperRightGoesDown", 12, 10, 11, 11, {}, {}, 3},
        PathCase{"DetourAroundWallTakesUpperSide", 10, 10, 12, 10, {{11, 10}}, {}, 1},
        PathCase{"BlockedTargetIsStillReached", 10, 10, 12, 10, {{12, 10}}, {}, 2},
        PathCase{"WalledOffTargetGivesStay", 10, 10, 12, 12, {{11, 12}, {13, 12}, {12, 11}, {12, 13}}, {}, 0},
        PathCase{"SameCellGivesStay", 10, 10, 10, 10, {}, {}, 0},
        // The short way would leave the hunting area through column 0.
        PathCase{"NeverLeavesHuntingArea", 1, 5, 1, 7, {{1, 6}, {2, 5}, {2, 6}, {2, 7}}, {{0, 5}, {0, 6}, {0, 7}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

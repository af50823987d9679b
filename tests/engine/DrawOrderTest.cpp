// Where building a game draws from the shared generator. Each case replays the draws it
// expects from a seed, in the expected order and with the expected ranges, predicts the
// outcome from them, and checks that the engine took exactly those draws and no more.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/Board.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "tests/engine/EngineFixture.h"

namespace {

using TCell = std::pair<int, int>;

TCell DrawCell() // column first, then row, both over the frame
{
    const int x = Random(33) + 1;
    const int y = Random(27) + 1;
    return {x, y};
}

bool InField(TCell c) { return c.first >= FieldMinX && c.first <= FieldMaxX && c.second >= FieldMinY && c.second <= FieldMaxY; }

int Attempts(std::uint64_t seed)
{
    TGameData game{};
    SeedRandom(seed);
    testing::internal::CaptureStdout();
    GenerateMaze(game);
    return static_cast<int>(testing::internal::GetCapturedStdout().size());
}

// Every attempt draws 294 cells, column then row; the accepted maze is the last attempt's.
TEST(DrawOrder, MazeDrawsColumnThenRowForEveryWall)
{
    for (int attempts : {1, 2}) {
        SCOPED_TRACE(attempts);
        std::uint64_t seed = 1;
        while (Attempts(seed) != attempts) ASSERT_LT(++seed, 100000u);

        SeedRandom(seed);
        std::set<TCell> walls;
        for (int a = 1; a <= attempts; ++a) {
            walls.clear();
            for (int i = 0; i < 294; ++i) walls.insert(DrawCell());
        }
        const int next = Random(1 << 30);

        TGameData game{};
        SeedRandom(seed);
        testing::internal::CaptureStdout();
        GenerateMaze(game);
        testing::internal::GetCapturedStdout();
        for (int x = FieldMinX; x <= FieldMaxX; ++x)
            for (int y = FieldMinY; y <= FieldMaxY; ++y)
                ASSERT_EQ((game.Board(x, y) & WallFlag) != 0, walls.count({x, y}) == 1) << x << "," << y;
        EXPECT_EQ(Random(1 << 30), next);
    }
}

// The bean kind of a draw r of random(100), question mark allowed.
TCellWord KindOf(int r)
{
    const TCellWord kinds[] = {GoldenBean, GoldenBean, GoldenBean, GoldenBean, QuestionBean,
                               VoraciousBean, BrickBean, ConfusionBean, InvisibilityBean, StickBean};
    return kinds[r / 10];
}

// A seed whose first two drawn cells lie in the field and differ.
std::uint64_t TwoFieldCellsSeed(TCell& first, TCell& second)
{
    for (std::uint64_t seed = 1;; ++seed) {
        SeedRandom(seed);
        first = DrawCell();
        second = DrawCell();
        if (InField(first) && InField(second) && first != second) return seed;
    }
}

// What the first drawn cell holds, and whether the placement must take the second one.
struct TCellCase {
    const char* name;
    TCellWord first; // toggled in the first drawn cell: a flag is added, ReachableMark taken away
    bool refused;
};

const TCellCase BeanCases[] = {
    {"FreeCell", 0, false},
    {"Wall", WallFlag, true},
    {"Bean", GoldenBean, true},
    {"Contestant", PresenceFlag(1), true},
    {"Hunter", HunterMark, true},
    {"Unreachable", ReachableMark, false}, // beans do not look at the reachable mark
};

// A bean takes its cell first (column, then row, again while refused), then its kind.
TEST(DrawOrder, BeanTakesCellThenKind)
{
    for (const TCellCase& c : BeanCases) {
        SCOPED_TRACE(c.name);
        TCell first, second;
        const std::uint64_t seed = TwoFieldCellsSeed(first, second);
        SeedRandom(seed);
        DrawCell();
        if (c.refused) DrawCell();
        const TCellWord kind = KindOf(Random(100));
        const int next = Random(1 << 30);

        TGameData& game = OpenField();
        game.Board(first.first, first.second) ^= c.first;
        const TCell cell = c.refused ? second : first;
        const TCellWord before = game.Board(cell.first, cell.second);
        SeedRandom(seed);
        PlaceBeans(game, 1);
        EXPECT_EQ(game.Board(cell.first, cell.second), before | kind);
        ASSERT_EQ(Redraw.Count, 1);
        EXPECT_EQ(Redraw.Entries[0].X, cell.first);
        EXPECT_EQ(Redraw.Entries[0].Y, cell.second);
        EXPECT_EQ(Random(1 << 30), next);
    }
}

const TCellCase PlayerCases[] = {
    {"FreeReachableCell", 0, false},
    {"Wall", WallFlag, true},
    {"Bean", StickBean, true},
    {"Contestant", PresenceFlag(2), true},
    {"Hunter", HunterMark, true},
    {"Unreachable", ReachableMark, true},
};

// A player takes its cell column first, then row, again until the cell is free and reachable.
TEST(DrawOrder, PlayerTakesColumnThenRow)
{
    for (const TCellCase& c : PlayerCases) {
        SCOPED_TRACE(c.name);
        TCell first, second;
        const std::uint64_t seed = TwoFieldCellsSeed(first, second);
        SeedRandom(seed);
        DrawCell();
        if (c.refused) DrawCell();
        const int next = Random(1 << 30);

        TGameData& game = OpenField();
        TDefaultPlayer bot;
        game.Count = 1;
        game.Player[1].Bot = &bot;
        game.Board(first.first, first.second) ^= c.first;
        SeedRandom(seed);
        PlacePlayer(game, 1, FixtureMagic);
        const TCell cell = c.refused ? second : first;
        EXPECT_EQ(game.Player[1].X, cell.first);
        EXPECT_EQ(game.Player[1].Y, cell.second);
        EXPECT_TRUE(game.Board(cell.first, cell.second) & PresenceFlag(1));
        EXPECT_EQ(Random(1 << 30), next);
    }
}

} // namespace

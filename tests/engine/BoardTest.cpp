/*
 * Checks how a board comes into being: the maze, the beans strewn on it and the placing of a seat,
 * with fixed seeds so that a failure can be repeated. The mazes are measured by a flood fill of
 * the test's own, which shares no code with the generator. GenerateMaze prints dots, so the tests
 * capture standard output around it. Redraw is global and has to be cleared before its entries are
 * counted, and the seat test must unlock the guard before it can reach GameData.
 */
#include <gtest/gtest.h>

#include <queue>
#include <utility>

#include "engine/Board.h"
#include "engine/RedrawList.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"

namespace {

bool InField(int x, int y) { return x >= FieldMinX && x <= FieldMaxX && y >= FieldMinY && y <= FieldMaxY; }

// Size of the 4-connected free region around (sx, sy), searched independently of the engine.
int RegionSize(const TBoard& b, int sx, int sy, bool requireMark)
{
    // Indices are shifted by one so that coordinate -1 still fits. The search checks no bounds and
    // relies on walls to stop it, which the maze test asserts for all cells outside the field
    // before it calls this.
    bool seen[37][31] = {};
    std::queue<std::pair<int, int>> q;
    q.push({sx, sy});
    // Cells are marked when they are queued, not when they are taken out, so a cell with several
    // free neighbours is still counted once.
    seen[sx + 1][sy + 1] = true;
    int n = 0;
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        ++n;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (seen[nx + 1][ny + 1] || (b(nx, ny) & WallFlag)) continue;
            if (requireMark && !(b(nx, ny) & ReachableMark)) continue;
            seen[nx + 1][ny + 1] = true;
            q.push({nx, ny});
        }
    }
    return n;
}

TEST(Maze, InvariantsHoldOverManySeeds)
{
    TGameData game{};
    testing::internal::CaptureStdout();
    for (int seed = 1; seed <= 60; ++seed) {
        SeedRandom(seed);
        GenerateMaze(game);
        const TBoard& b = game.Board;
        int marked = 0, sx = -1, sy = -1;
        // There is no break: the last free cell wins, with rows outside and columns inside.
        // Another loop order could end on a cell in a closed-off pocket without the mark.
        for (int y = FieldMinY; y <= FieldMaxY; ++y)
            for (int x = FieldMinX; x <= FieldMaxX; ++x)
                if (!(b(x, y) & WallFlag)) { sx = x; sy = y; }
        for (int x = BoardMinX; x <= BoardMaxX; ++x) {
            for (int y = BoardMinY; y <= BoardMaxY; ++y) {
                TCellWord w = b(x, y);
                if (!InField(x, y)) {
                    ASSERT_EQ(w, WallFlag) << x << "," << y;
                } else {
                    // A field cell of 0 is free but cut off from the start. Beans and seats come
                    // later, so no other bits may be set yet.
                    ASSERT_TRUE(w == WallFlag || w == 0 || w == ReachableMark) << x << "," << y << " " << w;
                    if (w == ReachableMark) ++marked;
                }
            }
        }
        ASSERT_GE(marked, MinReachable);
        ASSERT_TRUE(b(sx, sy) & ReachableMark) << "the start cell is the last free cell of the scan";
        // The marked cells are exactly the free region that contains the start.
        EXPECT_EQ(RegionSize(b, sx, sy, false), marked);
        EXPECT_EQ(RegionSize(b, sx, sy, true), marked);
    }
    std::string dots = testing::internal::GetCapturedStdout();
    EXPECT_GE(dots.size(), 60u);
    EXPECT_EQ(dots.find_first_not_of('.'), std::string::npos);
}

TEST(Beans, LandOnFreeCellsAndEachAddsADrawEntry)
{
    TGameData game{};
    SeedRandom(5);
    testing::internal::CaptureStdout();
    GenerateMaze(game);
    testing::internal::GetCapturedStdout();
    // Cleared after the maze is made, so that the count below holds the beans' entries alone.
    Redraw.Clear();
    PlaceBeans(game, StartBeans);
    EXPECT_EQ(Redraw.Count, StartBeans);
    int beans = 0;
    for (int x = BoardMinX; x <= BoardMaxX; ++x) {
        for (int y = BoardMinY; y <= BoardMaxY; ++y) {
            TCellWord w = game.Board(x, y);
            if (!(w & BeanMask)) continue;
            ++beans;
            EXPECT_FALSE(w & WallFlag);
            EXPECT_EQ(__builtin_popcount(w & BeanMask), 1) << "one bean per cell";
        }
    }
    // Cells are counted here, so two beans sharing a cell would make the number too small.
    EXPECT_EQ(beans, StartBeans);
}

TEST(Beans, ForcedPlacementAfterThousandRejections)
{
    // A frame full of walls: every bean is placed on the 1002nd draw whatever the cell holds.
    TGameData game{};
    for (int x = BoardMinX; x <= BoardMaxX; ++x)
        for (int y = BoardMinY; y <= BoardMaxY; ++y) game.Board(x, y) = WallFlag;
    SeedRandom(9);
    Redraw.Clear();
    PlaceBeans(game, 3);
    int beans = 0;
    for (int x = FrameMinX; x <= FrameMaxX; ++x)
        for (int y = FrameMinY; y <= FrameMaxY; ++y)
            if (game.Board(x, y) & BeanMask) ++beans;
    // Forced beans may fall on the same cell, so three beans can fill fewer than three cells,
    // while the redraw list still gets three entries.
    EXPECT_GE(beans, 1);
    EXPECT_EQ(Redraw.Count, 3);
}

TEST(Beans, KindMix)
{
    SeedRandom(11);
    int question = 0, golden = 0;
    for (int i = 0; i < 20000; ++i) {
        TCellWord k = ChooseBeanKind(false);
        ASSERT_NE(k, QuestionBean);
        ASSERT_EQ(__builtin_popcount(k), 1);
        if (k == GoldenBean) ++golden;
    }
    // For 20000 draws the standard deviation of a half share is about 0.0035, so the tolerance of
    // 0.02 is more than five of them.
    EXPECT_NEAR(golden / 20000.0, 0.5, 0.02);
    golden = 0;
    for (int i = 0; i < 20000; ++i) {
        TCellWord k = ChooseBeanKind(true);
        if (k == QuestionBean) ++question;
        if (k == GoldenBean) ++golden;
    }
    EXPECT_NEAR(question / 20000.0, 0.1, 0.02);
    EXPECT_NEAR(golden / 20000.0, 0.4, 0.02);
}

// Records what the bot saw when it was born and whether the block was hidden then.
class BornRecorder : public TDefaultPlayer {
public:
    TView seen{};
    bool hidden = false;
    int calls = 0;
    // Looks at GameData during the call itself, since the block is visible again once PlacePlayer
    // has returned.
    void Born(TView v) override { seen = v; hidden = GameData == nullptr; ++calls; }
};

TEST(PlacePlayer, PutsTheSeatOnAFreeReachableCellFacingUpAndCallsBornLocked)
{
    ReinitialiseGuard();
    ASSERT_TRUE(SetMagic("K"));
    ASSERT_TRUE(Unlock("K"));
    // The reference is taken while the block is unlocked and stays good for the whole test, though
    // GameData is null during Born.
    TGameData& game = *GameData;
    BornRecorder bot;
    game.Count = 1;
    game.Player[1].Bot = &bot;
    // Starts away from 0, so that the check in the first round shows PlacePlayer turning the seat
    // upwards.
    game.Player[1].Facing = 3;
    SeedRandom(3);
    testing::internal::CaptureStdout();
    GenerateMaze(game);
    testing::internal::GetCapturedStdout();
    PlaceBeans(game, StartBeans);
    for (int round = 0; round < 50; ++round) {
        PlacePlayer(game, 1, "K");
        const TPlayerRec& p = game.Player[1];
        TCellWord w = game.Board(p.X, p.Y);
        EXPECT_TRUE(w & ReachableMark);
        EXPECT_FALSE(w & (WallFlag | BeanMask));
        EXPECT_EQ(p.Facing, 0);
        EXPECT_EQ(bot.seen.X, p.X);
        EXPECT_EQ(bot.seen.At(0, 0), PresenceFlag(1));
        EXPECT_TRUE(bot.hidden);
        EXPECT_EQ(GameData, &game);
        // Takes the seat off the board again; otherwise each round would leave another flag behind
        // on the maze.
        game.Board(p.X, p.Y) &= ~PresenceFlag(1);
    }
    EXPECT_EQ(bot.calls, 50);
}

} // namespace

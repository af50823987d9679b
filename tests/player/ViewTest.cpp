#include <gtest/gtest.h>

#include "player/GameData.h"
#include "player/View.h"

namespace {

TEST(BuildView, CopiesTheSeatAndFiltersTheWindow)
{
    TGameData game{};
    game.Count = 3;
    for (int x = BoardMinX; x <= BoardMaxX; ++x)
        for (int y = BoardMinY; y <= BoardMaxY; ++y) game.Board(x, y) = WallFlag;
    // Seat 1 at the field's corner (2, 2); the window reaches the board's outer ring.
    TPlayerRec& me = game.Player[1];
    me.X = 2; me.Y = 2; me.Points = -4; me.Voracious = 1; me.Confused = 2; me.Invisible = 3; me.Bricks = 4;
    game.Board(2, 2) = ReachableMark | PresenceFlag(1);
    game.Board(3, 2) = ReachableMark | GoldenBean | PresenceFlag(2) | HunterMark;
    game.Board(2, 3) = ReachableMark | PresenceFlag(3);
    game.Player[2].Invisible = 5; // hidden from everyone else
    game.Player[2].X = 3; game.Player[2].Y = 2;

    TView v = BuildView(game, 1);
    EXPECT_EQ(v.X, 2);
    EXPECT_EQ(v.Y, 2);
    EXPECT_EQ(v.Points, -4);
    EXPECT_EQ(v.Voracious, 1);
    EXPECT_EQ(v.Confused, 2);
    EXPECT_EQ(v.Invisible, 3);
    EXPECT_EQ(v.Bricks, 4);
    EXPECT_EQ(v.At(0, 0), PresenceFlag(1)); // itself, even while invisible; no reachable mark
    EXPECT_EQ(v.At(1, 0), GoldenBean | HunterMark); // the hunter mark is never hidden
    EXPECT_EQ(v.At(0, 1), PresenceFlag(3));
    EXPECT_EQ(v.At(-2, -2), WallFlag);
    EXPECT_EQ(v.At(2, 2), WallFlag);

    // The invisible contestant sees itself.
    TView other = BuildView(game, 2);
    EXPECT_EQ(other.At(0, 0), GoldenBean | HunterMark | PresenceFlag(2));
}

} // namespace

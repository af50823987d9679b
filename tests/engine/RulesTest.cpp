/*
 * Plays single turns on a hand-made board and checks what they do to lives, points, counters,
 * cells and the redraw list. SetUp opens the shared state block and lays out an empty field, Put
 * places seats with a chosen move, and Resolve runs the turn. Tests then set Count to the highest
 * seat they use and read the results from the same block. Tests that loop over cases call SetUp
 * again themselves, since the framework runs it only once per test.
 */
#include <gtest/gtest.h>

#include "engine/Board.h"
#include "engine/RedrawList.h"
#include "engine/Rules.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"

namespace {

// Counts the Born calls, which tell an eaten seat that goes on playing from one that has lost its
// last life.
class CountingBot : public TDefaultPlayer {
public:
    int born = 0;
    void Born(TView) override { ++born; }
};

// An open field (every field cell free and reachable) with eight seats off the board.
class RulesTest : public ::testing::Test {
protected:
    TGameData* game = nullptr;
    // Seats count from 1 and this array from 0, so seat i is played by bots[i - 1].
    CountingBot bots[MaxSeats];
    TTurnFlags flags{};

    void SetUp() override
    {
        // The order matters: the magic must be set on a fresh guard and proved before GameData is
        // read. Restarting the guard also lets SetUp run several times within one test.
        ReinitialiseGuard();
        SetMagic("R");
        Unlock("R");
        game = GameData;
        *game = TGameData{};
        game->Count = 8;
        for (int x = BoardMinX; x <= BoardMaxX; ++x)
            for (int y = BoardMinY; y <= BoardMaxY; ++y)
                game->Board(x, y) = (x >= FieldMinX && x <= FieldMaxX && y >= FieldMinY && y <= FieldMaxY) ? ReachableMark : WallFlag;
        for (int i = 1; i <= MaxSeats; ++i) {
            game->Player[i].Bot = &bots[i - 1];
            bots[i - 1].born = 0;
            flags.Reset(i);
        }
        SeedRandom(1);
        // The redraw list is shared by the whole program, so entries of an earlier turn would be
        // counted with those of this one.
        Redraw.Clear();
    }

    // Puts seat i on (x, y) in the game with the given move.
    TPlayerRec& Put(int i, int x, int y, std::int16_t move, int voracious = 0)
    {
        // The reference points into the game block, so callers can adjust the seat before the turn
        // and read its outcome through it afterwards.
        TPlayerRec& p = game->Player[i];
        p.X = static_cast<std::int16_t>(x);
        p.Y = static_cast<std::int16_t>(y);
        p.Lives = StartLives;
        p.Move = move;
        p.Voracious = static_cast<std::int16_t>(voracious);
        // Adding the mark keeps the cell's other flags, so several seats can stand on one cell and
        // beans stay.
        game->Board(x, y) |= SeatMark(i);
        return p;
    }

    // Returns the number of beans eaten in the turn. The magic has to be the one from SetUp, as
    // the engine locks and unlocks the block around bot calls.
    int Resolve()
    {
        StartTurn(*game);
        return ResolveTurn(*game, flags, "R");
    }
};

TEST_F(RulesTest, HeadOnCatches)
{
    // The two seats start on neighbouring cells and walk towards each other, from (5, 5) to (6, 5)
    // and back. They never share a cell after the step, so looking only at shared cells would miss
    // these catches.
    struct Case {
        const char* name;
        int seatA, voraciousA, seatB, voraciousB;
        bool aEaten, bEaten;
    } cases[] = {
        {"two voracious contestants eat each other", 1, 3, 2, 3, true, true},
        {"hunter against voracious contestant loses", 1, 3, 5, 0, false, true},
        {"hunter eats a plain contestant walking into it", 1, 0, 5, 0, true, false},
        {"plain contestants swap cells", 1, 0, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game->Count = static_cast<std::int16_t>(std::max(c.seatA, c.seatB));
        Put(c.seatA, 5, 5, MoveRight, c.voraciousA);
        Put(c.seatB, 6, 5, MoveLeft, c.voraciousB);
        // Put gives every seat StartLives, yet seats from 5 up are measured from HunterLives: the
        // case relies on the turn setting a hunter's lives, or on the two constants being equal.
        int livesA = c.seatA >= 5 ? HunterLives : StartLives;
        int livesB = c.seatB >= 5 ? HunterLives : StartLives;
        Resolve();
        const TPlayerRec& a = game->Player[c.seatA];
        const TPlayerRec& b = game->Player[c.seatB];
        EXPECT_EQ(a.Lives, livesA - (c.aEaten ? 1 : 0)) << c.name;
        EXPECT_EQ(b.Lives, livesB - (c.bEaten ? 1 : 0)) << c.name;
        EXPECT_EQ(bots[c.seatA - 1].born, c.aEaten ? 1 : 0) << c.name;
        EXPECT_EQ(bots[c.seatB - 1].born, c.bEaten ? 1 : 0) << c.name;
        // An eaten seat reappears on a cell the case does not fix, so positions are checked only
        // when both survive.
        if (!c.aEaten && !c.bEaten) {
            EXPECT_EQ(a.X, 6) << c.name;
            EXPECT_EQ(b.X, 5) << c.name;
        }
    }
}

TEST_F(RulesTest, HunterCatchesContestantOnSharedCell)
{
    Put(1, 5, 5, MoveRight);
    Put(5, 6, 5, MoveStay);
    game->Count = 5;
    Resolve();
    EXPECT_EQ(game->Player[1].Lives, 2);
    EXPECT_EQ(bots[0].born, 1);
    EXPECT_EQ(game->Player[5].Lives, HunterLives);
    // The contestant reappears elsewhere; the hunter's cell keeps only the hunter.
    EXPECT_EQ(game->Board(6, 5) & OccupantMask, HunterMark);
    const TPlayerRec& p = game->Player[1];
    EXPECT_TRUE(game->Board(p.X, p.Y) & PresenceFlag(1));
}

TEST_F(RulesTest, VoraciousContestantEatsTwoHuntersOnOneCell)
{
    // Eating the first hunter must not end the check of the cell: both lose a life and are born
    // again, while the contestant keeps its three lives and its mark.
    Put(1, 5, 5, MoveRight, 3);
    Put(5, 6, 5, MoveStay);
    Put(6, 6, 5, MoveStay);
    game->Count = 6;
    Resolve();
    EXPECT_EQ(game->Player[1].Lives, 3);
    EXPECT_EQ(game->Player[1].X, 6);
    EXPECT_EQ(game->Player[5].Lives, HunterLives - 1);
    EXPECT_EQ(game->Player[6].Lives, HunterLives - 1);
    EXPECT_EQ(bots[4].born, 1);
    EXPECT_EQ(bots[5].born, 1);
    EXPECT_EQ(game->Board(6, 5) & OccupantMask, PresenceFlag(1));
}

TEST_F(RulesTest, LosingTheLastLifeLeavesTheBoard)
{
    TPlayerRec& p = Put(1, 5, 5, MoveRight);
    // Set after Put, which would overwrite it with StartLives.
    p.Lives = 1;
    Put(5, 6, 5, MoveStay);
    game->Count = 5;
    Resolve();
    EXPECT_EQ(p.Lives, 0);
    EXPECT_EQ(bots[0].born, 0);
    EXPECT_EQ(p.X, 6); // the last position is kept
    EXPECT_EQ(game->Board(6, 5) & PresenceFlag(1), 0);
}

TEST_F(RulesTest, BeansAndEffects)
{
    TPlayerRec& p = Put(1, 5, 5, MoveRight);
    // All six kinds lie on one cell and each must take effect. The golden and the stick bean
    // together give 1 - 3 = -2 points; a counter that reads 6 after the turn had been raised to 7,
    // while bricks do not run down.
    game->Board(6, 5) |= GoldenBean | VoraciousBean | BrickBean | ConfusionBean | InvisibilityBean | StickBean;
    game->Count = 1;
    EXPECT_EQ(Resolve(), 6);
    EXPECT_EQ(p.Points, 1 - 3);
    // Effects are added, then the counters run down once at the end of the turn.
    EXPECT_EQ(p.Voracious, 6);
    EXPECT_EQ(p.Confused, 6);
    EXPECT_EQ(p.Invisible, 6);
    EXPECT_EQ(p.Bricks, 1);
    EXPECT_EQ(game->Board(6, 5) & BeanMask, 0);
}

TEST_F(RulesTest, WallStopsTheStepAndHuntersLeaveBeans)
{
    // The bean inside the wall must be neither eaten nor scored, since the step is refused. The
    // hunter does reach its bean at (8, 8) but leaves it, so the turn's count is 0.
    game->Board(6, 5) = WallFlag | GoldenBean;
    TPlayerRec& p = Put(1, 5, 5, MoveRight);
    game->Board(8, 8) |= StickBean;
    TPlayerRec& h = Put(5, 8, 7, MoveDown);
    game->Count = 5;
    EXPECT_EQ(Resolve(), 0);
    EXPECT_EQ(p.X, 5);
    EXPECT_EQ(p.Points, 0);
    EXPECT_EQ(h.Y, 8);
    EXPECT_TRUE(game->Board(8, 8) & StickBean);
}

TEST_F(RulesTest, QuestionMarkBeanGivesExactlyOneExtraEffect)
{
    // The extra effect is random, so 40 seeds are tried. It is not counted as a second bean:
    // Resolve still returns 1.
    for (int seed = 1; seed <= 40; ++seed) {
        SetUp();
        SeedRandom(seed);
        TPlayerRec& p = Put(1, 5, 5, MoveRight);
        game->Board(6, 5) |= QuestionBean;
        game->Count = 1;
        EXPECT_EQ(Resolve(), 1);
        // Each comparison adds 0 or 1. Points cover both gains and losses, and the counters still
        // differ from 0 after running down once.
        int changes = (p.Points != 0) + (p.Voracious != 0) + (p.Bricks != 0) + (p.Confused != 0) + (p.Invisible != 0);
        EXPECT_EQ(changes, 1) << "seed " << seed;
        EXPECT_EQ(game->Board(6, 5) & BeanMask, 0);
    }
}

TEST_F(RulesTest, BrickActions)
{
    // Cells are compared whole, so leftover flags show up. Building replaces everything with
    // WallFlag alone, and an opened wall becomes 0, without the reachable mark. Refused actions
    // leave both cell and bricks as they were. In the last case only the board holds seat 2, as
    // Count is 1: occupancy is judged by the cell.
    struct Case {
        const char* name;
        int x, y;
        std::int16_t move;
        int bricks;
        TCellWord target;     // what the target cell holds before
        int tx, ty;
        TCellWord after;      // what it holds afterwards
        int bricksAfter;
    } cases[] = {
        {"builds a wall on a free cell", 5, 5, BrickRight, 2, ReachableMark, 6, 5, WallFlag, 1},
        {"opens a wall", 5, 5, BrickDown, 1, WallFlag, 5, 6, 0, 0},
        {"destroys a bean", 5, 5, BrickUp, 1, GoldenBean | ReachableMark, 5, 4, WallFlag, 0},
        {"never touches the ring", 2, 5, BrickLeft, 1, WallFlag, 1, 5, WallFlag, 1},
        {"needs a brick", 5, 5, BrickRight, 0, ReachableMark, 6, 5, ReachableMark, 0},
        {"skips an occupied cell", 5, 5, BrickRight, 1, ReachableMark | PresenceFlag(2), 6, 5, ReachableMark | PresenceFlag(2), 1},
    };
    for (const Case& c : cases) {
        SetUp();
        TPlayerRec& p = Put(1, c.x, c.y, c.move);
        p.Bricks = static_cast<std::int16_t>(c.bricks);
        game->Board(c.tx, c.ty) = c.target;
        game->Count = 1;
        Resolve();
        EXPECT_EQ(game->Board(c.tx, c.ty), c.after) << c.name;
        EXPECT_EQ(p.Bricks, c.bricksAfter) << c.name;
    }
}

TEST_F(RulesTest, SeatOutOfTheGameStillUsesBricks)
{
    TPlayerRec& p = game->Player[1];
    // The fields are set directly, because Put would give the seat lives and a mark on the board.
    p.X = 5; p.Y = 5; p.Lives = 0; p.Bricks = 1; p.Move = BrickRight; p.Confused = 4;
    game->Count = 1;
    Resolve();
    EXPECT_EQ(game->Board(6, 5) & WallFlag, WallFlag);
    EXPECT_EQ(p.Bricks, 0);
    EXPECT_EQ(p.Confused, 4); // counters only run down while in the game
}

TEST_F(RulesTest, RedrawEntriesOfAStep)
{
    Put(1, 5, 5, MoveRight);
    game->Count = 1;
    Resolve();
    // One step gives exactly two entries: the old cell at column 5 is erased first, then the new
    // one at column 6 is drawn.
    ASSERT_EQ(Redraw.Count, 2);
    EXPECT_EQ(Redraw.Entries[0].Kind, RedrawErase);
    EXPECT_EQ(Redraw.Entries[0].X, 5);
    EXPECT_EQ(Redraw.Entries[1].Kind, RedrawDraw);
    EXPECT_EQ(Redraw.Entries[1].X, 6);
}

} // namespace

/*
 * Checks how the biflak bot chooses its moves by handing it hand-drawn 5 x 5 views and comparing
 * the answer with the expected step or brick action. What the bot remembers sits in the global
 * biflak::Memory and its draws come from the shared random generator, so results depend on the
 * calls made before. The fixture therefore rebuilds the bot and reseeds before every test, and
 * tests with several scenarios call SetUp again between them. Visits are set up by asking for
 * moves, or by a birth, at chosen board coordinates, and then the view under test is played at
 * (10, 10).
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bots/biflak/BiflakMemory.h"
#include "bots/biflak/BiflakPlayer.h"
#include "player/CellWord.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "tests/bots/common/ViewPicture.h"

namespace {

using Picture = std::vector<std::string>;

const Picture Open = {".....", ".....", ".....", ".....", "....."};

// The middle character is the bot's own cell, and seat 3 adds its presence flag there. The
// coordinates matter as much as the picture, because visits are remembered by board cell: the
// right-hand neighbour of the default position is (11, 10).
TView View(const Picture& rows, int x = 10, int y = 10, int bricks = 0, int voracious = 0)
{
    TView v = ViewFromPicture(x, y, rows, 3);
    v.Bricks = static_cast<std::int16_t>(bricks);
    v.Voracious = static_cast<std::int16_t>(voracious);
    return v;
}

// A fresh object forgets every visit, as the one object of a run starts out.
class BiflakTest : public ::testing::Test {
protected:
    // Also called from inside tests to start a new scenario. The fixed seed makes the shuffled
    // choice between equal neighbours repeatable.
    void SetUp() override
    {
        // Destroys the previous bot, if there is one, before building the new one; the
        // construction is what resets the remembered visits and the step count.
        bot.emplace();
        SeedRandom(1);
    }

    std::int16_t Move(const TView& v)
    {
        std::int16_t move = 0;
        bot->MakeMove(v, move);
        return move;
    }

    std::optional<TBiflakPlayer> bot;
};

TEST_F(BiflakTest, NamesItself)
{
    EXPECT_EQ(bot->Name, "biflak");
    EXPECT_EQ(bot->Message, "!!!som najlepsi!!!");
}

struct RuleCase {
    const char* what;
    Picture picture;
    int bricks, voracious;
    std::int16_t move;
};

TEST_F(BiflakTest, RulesAreTriedInOrder)
{
    // Several pictures appear twice with only a counter changed, which pins the threshold. With a
    // hunter above a golden bean, 1 voracious turn gives MoveDown and 2 give MoveUp; with a
    // confusion bean above and a question-mark bean on the left, 2 bricks give BrickUp and 1 gives
    // MoveLeft.
    const RuleCase cases[] = {
        {"voracious bean next to a hunter beats a golden bean",
         {"..H..", "..v..", "...g.", ".....", "....."}, 0, 0, MoveUp},
        {"golden bean next to a hunter is left alone",
         {"..H..", "..g..", ".#.#.", ".....", "....."}, 0, 0, MoveDown},
        {"voracious for one more turn still keeps off",
         {"..H..", "..g..", ".#.#.", ".....", "....."}, 0, 1, MoveDown},
        {"voracious for two turns ignores hunters",
         {"..H..", "..g..", ".#.#.", ".....", "....."}, 0, 2, MoveUp},
        {"golden beats invisibility beats brick bean",
         {".....", "..b..", ".b.i.", "..g..", "....."}, 0, 0, MoveDown},
        {"golden bean two cells away behind a free cell", {".....", ".....", "....g", ".....", "....."}, 0, 0, MoveRight},
        {"golden bean behind a confusion bean is not walked to",
         {".....", ".....", ".#.cg", "..#..", "....."}, 0, 0, MoveUp},
        {"golden bean behind a plain wall is dug out", {".....", ".....", "...#g", ".....", "....."}, 1, 0, BrickRight},
        {"voracious bean behind a plain wall is dug out", {"..#..", "..#..", "##.#v", "..#..", "..#.."}, 1, 0, BrickRight},
        {"a wall next to a hunter is not dug for a bean",
         {".....", "...H.", "##.#g", ".....", "....."}, 1, 0, MoveDown},
        {"but opened when nothing else is allowed",
         {".....", "...H.", "##.#g", "..?..", "....."}, 1, 0, BrickRight},
        {"any wall next door is opened before a bad bean is walled over",
         {".....", "..c..", "##.s.", "..H..", "....."}, 2, 0, BrickLeft},
        {"confusion bean walled over with a spare brick",
         {".....", "..c..", ".?.s.", "..H..", "....."}, 2, 0, BrickUp},
        {"stick bean walled over with a spare brick",
         {".....", "..H..", ".?.s.", "..H..", "....."}, 3, 0, BrickRight},
        {"without a spare brick the question-mark bean is taken",
         {".....", "..c..", ".?.s.", "..H..", "....."}, 1, 0, MoveLeft},
        {"question-mark bean before relaxing", {".....", "..#..", ".#.c.", "..?..", "....."}, 0, 0, MoveDown},
        {"stick bean before a hunter or a confusion bean",
         {".....", "..H..", ".#.c.", "..s..", "....."}, 0, 0, MoveDown},
        {"a hunter before a confusion bean", {".....", "..H..", ".#.c.", "..#..", "....."}, 0, 0, MoveUp},
        {"a confusion bean before nothing at all", {".....", "..#..", ".#.c.", "..#..", "....."}, 0, 0, MoveRight},
        {"nothing possible: left, into the wall", {".....", "..#..", ".#.#.", "..#..", "....."}, 0, 0, MoveLeft},
    };
    for (const RuleCase& c : cases) {
        // Without this, cells visited in earlier cases would count in the later ones, as they are
        // nearly all played from (10, 10).
        SetUp();
        EXPECT_EQ(Move(View(c.picture, 10, 10, c.bricks, c.voracious)), c.move) << c.what;
    }
}

// Every call of LeastRecent draws once, so the rule that answers shows in the draws made.
TEST_F(BiflakTest, DrawsOncePerLeastRecentCall)
{
    struct Case {
        const char* what;
        Picture picture;
        int draws;
    };
    const Case cases[] = {
        {"a bean next door", {".....", ".....", "...g.", ".....", "....."}, 0},
        {"least recent neighbour", Open, 1},
        {"question-mark bean after the first least-recent test", {".....", "..#..", ".#.#.", "..?..", "....."}, 1},
        {"relaxed to a stick bean after four tests", {".....", "..#..", ".#.#.", "..s..", "....."}, 4},
        {"relaxed to a hunter after five tests", {".....", "..H..", ".#.#.", "..#..", "....."}, 5},
        {"nothing possible after six tests", {".....", "..#..", ".#.#.", "..#..", "....."}, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        SeedRandom(77);
        Move(View(c.picture));
        // The next value shows how far the move advanced the generator. It is compared with the
        // value that follows c.draws draws from the same seed; the wide range makes an accidental
        // match unlikely.
        const std::int32_t after = Random(1 << 30);
        SeedRandom(77);
        for (int i = 0; i < c.draws; ++i) Random(3);
        EXPECT_EQ(after, Random(1 << 30)) << c.what;
    }
}

// The neighbour stood on longest ago wins; the order of equal candidates is shuffled by
// the draw of every call.
TEST_F(BiflakTest, StepsToTheNeighbourVisitedLongestAgo)
{
    // Walls above and below leave only (9, 10) and (11, 10) to choose from, so the order of the
    // two earlier visits alone decides.
    const Picture corridor = {".....", "..#..", ".....", "..#..", "....."};
    Move(View(Open, 11, 10)); // step 1
    Move(View(Open, 9, 10));  // step 2
    EXPECT_EQ(Move(View(corridor)), MoveRight);

    SetUp();
    Move(View(Open, 9, 10));
    Move(View(Open, 11, 10));
    EXPECT_EQ(Move(View(corridor)), MoveLeft);

    // Never-visited neighbours tie at 0; which one wins follows DirOrder after the swap.
    SetUp();
    SeedRandom(5);
    // Repeats the bot's own draw: r is 2, 3 or 4, and the swap puts direction r first. A draw of 0
    // gives the order 2, 1, 3, 4, so direction 2 is expected. Seeding with 5 again lets the bot
    // make the same draw.
    const int r = Random(3) + 2;
    std::int16_t order[5] = {0, 1, 2, 3, 4};
    std::swap(order[1], order[r]);
    SeedRandom(5);
    EXPECT_EQ(Move(View(Open)), order[1]);
}

struct StepCountCase {
    bool leftOpen;
    int warmup; // decisions made elsewhere before the test
    std::int16_t move;
};

// Values of 11000 or more are never chosen, so a cell visited after step 11000 drops out;
// once the 16-bit step count wraps, cells visited after that count as long ago.
TEST_F(BiflakTest, LeastRecentFollowsTheSixteenBitStepCount)
{
    const Picture leftWall = {".....", "..#..", ".#...", "..#..", "....."};
    const Picture leftOpen = {".....", "..#..", ".....", "..#..", "....."};
    // After 11000 warm-up moves the right cell is visited at step 11001 and is refused; with a
    // wall on the left nothing remains, hence MoveLeft into the wall. After 32767 the visit is
    // stamped -32768, which is below the 0 of the unvisited left cell, so right wins.
    const StepCountCase cases[] = {{false, 0, MoveRight}, {false, 11000, MoveLeft},
                                   {true, 0, MoveLeft}, {true, 32767, MoveRight}};
    for (const StepCountCase& c : cases) {
        SetUp();
        // Played at (20, 20), far from the tested cells, so that only the step count changes for
        // them.
        for (int i = 0; i < c.warmup; ++i) Move(View(Open, 20, 20));
        Move(View(Open, 11, 10));
        EXPECT_EQ(Move(View(c.leftOpen ? leftOpen : leftWall)), c.move)
            << "left " << (c.leftOpen ? "open" : "wall") << " after " << c.warmup << " steps";
    }
    // Left by the last case alone, since SetUp restarts the count: 32767 warm-up moves and two
    // more make 32769, which wraps to -32767.
    EXPECT_EQ(biflak::Memory.StepCount, -32767);
}

TEST_F(BiflakTest, NothingPossibleKeepsThePreviousPosition)
{
    // Gives the bot a previous position that differs from the (10, 10) of the blocked view, so an
    // unwanted update would show.
    Move(View(Open, 12, 12));
    ASSERT_EQ(Move(View({".....", "..#..", ".#.#.", "..#..", "....."})), MoveLeft);
    EXPECT_EQ(biflak::Memory.PrevX, 12);
    EXPECT_EQ(biflak::Memory.PrevY, 12);
}

// Memory of visits carries over from game to game, and birth counts as a visit: a wall
// is dug open towards a cell beyond it only while the bot has never stood there.
TEST_F(BiflakTest, DigsTowardsCellsNeverVisitedInTheSeries)
{
    // Only the right wall has a free cell behind it, (12, 10); the others are backed by more wall.
    // Once that cell has been visited, the digging rule no longer picks the right wall and the bot
    // opens the upper one.
    const Picture wallBeforeOpen = {"..#..", "..#..", "##.#.", "..#..", "..#.."};
    EXPECT_EQ(Move(View(wallBeforeOpen, 10, 10, 1)), BrickRight);

    SetUp();
    Move(View(Open, 12, 10));
    bot->InitGame(3);
    EXPECT_EQ(Move(View(wallBeforeOpen, 10, 10, 1)), BrickUp);

    SetUp();
    ::testing::internal::CaptureStdout();
    // Birth alone must mark (12, 10), as no move is asked for there. The capture keeps the printed
    // line out of the test output and lets it be checked, trailing spaces included.
    bot->Born(View(Open, 12, 10));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Born at 12,10     ");
    bot->InitGame(3);
    EXPECT_EQ(Move(View(wallBeforeOpen, 10, 10, 1)), BrickUp);
}

// Returns the same value at every call, so two reseedings from it lead to the same sequence.
std::uint64_t FixedClock() { return 424242; }

TEST_F(BiflakTest, InitGameReseedsFromTheClock)
{
    SetRandomClock(FixedClock);
    RandomizeFromClock();
    const std::int32_t expected = Random(1 << 30);
    // Moves the generator away from the clock's sequence, so the values can agree only if InitGame
    // reseeds.
    SeedRandom(9);
    bot->InitGame(3);
    const std::int32_t actual = Random(1 << 30);
    // Done before the check, so the fixed clock does not stay installed for later tests.
    SetRandomClock(nullptr);
    EXPECT_EQ(actual, expected);
}

} // namespace

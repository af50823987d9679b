// Asking the seats in one turn: who is asked, what ends up in Move and Facing, and where a
// confused seat's random code is drawn.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Game.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Draws once from the shared generator while it thinks, then gives its answer.
class DrawingBot : public TDefaultPlayer {
public:
    std::int16_t Answer = 0;
    int Calls = 0;
    void MakeMove(TView, std::int16_t& move) override
    {
        ++Calls;
        (void)Random(1000);
        move = Answer;
    }
};

std::int16_t Facing(int code) { return code >= 1 && code <= 4 ? code - 1 : code >= 5 && code <= 8 ? code - 5 : 0; }

struct TTurnCase {
    const char* name;
    int lives;
    int confused;
    std::int16_t answer;
};

const TTurnCase TurnCases[] = {
    {"Answers", 3, 0, MoveRight},
    {"AnswerOutsideTheCodesIsKept", 3, 0, 9},
    {"NegativeAnswerIsKept", 3, 0, -1},
    {"OutOfTheGameIsNotAskedAndStays", 0, 0, MoveRight},
    {"ConfusedAnswerReplacedAfterMakeMove", 3, 5, MoveRight},
    {"OutOfTheGameConfusedStillDraws", 0, 5, MoveRight},
};

TEST(Turn, AskingTheSeats)
{
    for (const TTurnCase& c : TurnCases) {
        SCOPED_TRACE(c.name);
        const bool asked = c.lives > 0;
        // A seed where drawing random(9) before the bot's own draw would give another code.
        std::uint64_t seed = 1;
        int expected = 0;
        for (;; ++seed) {
            SeedRandom(seed);
            const int before = Random(9);
            SeedRandom(seed);
            if (asked) (void)Random(1000);
            expected = c.confused > 0 ? Random(9) : asked ? c.answer : 0;
            if (c.confused == 0 || !asked || before != expected) break;
        }

        TGameData& game = OpenField();
        DrawingBot bot;
        bot.Answer = c.answer;
        game.Count = 1;
        TPlayerRec& p = game.Player[1];
        p.Bot = &bot;
        p.X = 10;
        p.Y = 10;
        p.Lives = static_cast<std::int16_t>(c.lives);
        p.Confused = static_cast<std::int16_t>(c.confused);
        p.Facing = 2;
        p.Move = 7;
        if (asked) game.Board(10, 10) |= SeatMark(1);
        SeedRandom(seed);
        TTurnFlags flags{};
        PlayTurn(game, flags, FixtureMagic);

        EXPECT_EQ(bot.Calls, asked ? 1 : 0);
        EXPECT_EQ(flags.Asked[1], asked);
        EXPECT_EQ(p.Move, expected);
        EXPECT_EQ(p.Facing, Facing(expected));
    }
}

TEST(Turn, FacingOfEveryCode)
{
    const struct { std::int16_t code; std::int16_t facing; } cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {6, 1}, {7, 2}, {8, 3},
        {9, 0}, {-1, 0}, {100, 0}, {INT16_MIN, 0}, {INT16_MAX, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FacingOf(c.code), c.facing) << c.code;
}

} // namespace

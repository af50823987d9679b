// Whole games on the real board and rules with the bots seated as in the program:
// The Brambloq, Zentrax and biflak in seats 1 to 3, Bystry Vorn in seat 4, the hunters
// in seats 5 to 8.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bots/Modules.h"
#include "bots/brambloq/BrambloqState.h"
#include "bots/brambloq/Task.h"
#include "engine/Game.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/RandomSeed.h"
#include "player/Types.h"

namespace {

const std::string Magic = "contestants-game-magic";

// biflak reseeds from the clock at every game; a stepping clock keeps the games repeatable.
std::uint64_t Ticks = 0;
std::uint64_t SteppingClock() { return ++Ticks; }

struct Tally {
    int badMoves = 0;        // answers outside 0..8
    int leakedTurns = 0;     // turns after which The Brambloq holds tasks off its stack
};

void PlayGame(TGameData& game, Tally& tally)
{
    PrepareGame(game, Magic);
    for (int turn = 1; turn <= TurnsPerGame; ++turn) {
        TTurnFlags flags{};
        PlayTurn(game, flags, Magic);
        for (int i = 1; i <= 3; ++i)
            if (flags.Asked[i] && (flags.Answer[i] < 0 || flags.Answer[i] > 8)) ++tally.badMoves;
        if (brambloq::TTask::Live() != brambloq::Tasks.Depth) ++tally.leakedTurns;
    }
}

TEST(ContestantsGame, BotsTakeTheirSeatsAndPlayWholeGames)
{
    SeedRandom(2024);
    SetRandomClock(SteppingClock);
    InitModules(); // guard, registry and every bot unit, in the program's own order
    ASSERT_TRUE(SetMagic(Magic));
    ASSERT_TRUE(Unlock(Magic));
    CommitPlayers(Magic);

    TGameData& game = *GameData;
    ASSERT_EQ(game.Count, 8);
    EXPECT_EQ(game.Player[1].Name, "The Brambloq");
    EXPECT_EQ(game.Player[2].Name, "Zentrax");
    EXPECT_EQ(game.Player[3].Name, "biflak");
    EXPECT_EQ(game.Player[4].Name, "Bystry Vorn");
    for (int i = 5; i <= 8; ++i) EXPECT_EQ(game.Player[i].Name, "myGor-Vel 1.247") << "the hunters register last";

    Tally tally;
    ::testing::internal::CaptureStdout(); // maze dots and the Born lines
    for (int g = 1; g <= 3; ++g) PlayGame(game, tally);
    const std::string console = ::testing::internal::GetCapturedStdout();
    SetRandomClock(nullptr);

    EXPECT_EQ(tally.badMoves, 0);
    EXPECT_EQ(tally.leakedTurns, 0);
    EXPECT_NE(console.find("Born at "), std::string::npos);
    for (int i = 1; i <= 3; ++i) EXPECT_GT(game.Player[i].Points, 0) << game.Player[i].Name.Str() << " collects beans";
}

} // namespace

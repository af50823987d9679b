// Whole games on the real board and rules: three walkers, Bystry Vorn and the four
// hunters, seated and guarded as in the program.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bots/Units.h"
#include "engine/Game.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"
#include "player/Types.h"

namespace {

const std::string Magic = "hunt-game-magic";

// A contestant that steps at random, so that the hunters have someone to chase.
class TWalker : public TDefaultPlayer {
public:
    TWalker() { Name = "walker"; }
    void MakeMove(TView, std::int16_t& move) override { move = static_cast<std::int16_t>(Random(5)); }
};

struct Tally {
    int badMoves = 0;        // answers outside 0..8, or outside 0..4 from a hunter
    int hunterCalls = 0;
    int livesLost = 0;       // by contestants
};

void PlayGame(TGameData& game, Tally& tally)
{
    PrepareGame(game, Magic);
    for (int turn = 1; turn <= TurnsPerGame; ++turn) {
        TTurnFlags flags{};
        PlayTurn(game, flags, Magic); // GameData is nil while the bots think
        for (int i = 1; i <= game.Count; ++i) {
            if (!flags.Asked[i]) continue;
            const int highest = IsHunterSeat(i) ? 4 : 8;
            if (flags.Answer[i] < 0 || flags.Answer[i] > highest) ++tally.badMoves;
            if (IsHunterSeat(i)) ++tally.hunterCalls;
        }
    }
    for (int i = 1; i <= 4; ++i) tally.livesLost += StartLives - game.Player[i].Lives;
}

TEST(HuntGame, SeveralGamesKeepTheInvariants)
{
    SeedRandom(4711);
    ReinitialiseGuard();
    ReinitialiseTypes();
    for (int i = 0; i < 3; ++i) RegisterPlayer(new TWalker());
    InitUnitPathbot();
    InitUnitGorvel2();
    ASSERT_TRUE(SetMagic(Magic));
    ASSERT_TRUE(Unlock(Magic));
    CommitPlayers(Magic);

    TGameData& game = *GameData;
    ASSERT_EQ(game.Count, 8);
    EXPECT_EQ(game.Player[4].Name, "Bystry Vorn");
    for (int i = 5; i <= 8; ++i) EXPECT_EQ(game.Player[i].Name, "myGor-Vel 1.247");

    Tally tally;
    constexpr int Games = 4;
    for (int g = 1; g <= Games; ++g) {
        SCOPED_TRACE(g);
        PlayGame(game, tally);
        for (int i = 5; i <= 8; ++i) EXPECT_EQ(game.Player[i].Points, 0) << "hunters never score";
    }
    EXPECT_EQ(tally.badMoves, 0);
    EXPECT_EQ(tally.hunterCalls, Games * TurnsPerGame * 4);
    EXPECT_GT(tally.livesLost, 0) << "the hunters catch somebody";
    EXPECT_GT(game.Player[4].Points, 0) << "Bystry Vorn collects beans";
    for (int i = 1; i <= 3; ++i) EXPECT_GT(game.Player[4].Points, game.Player[i].Points) << "and beats a random walker";
}

} // namespace

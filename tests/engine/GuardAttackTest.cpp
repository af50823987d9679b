// A bot that tries to open the state block for itself, set up as the program sets itself
// up: guard and registry initialised, series seeded, magic made, proved and committed. The
// bot calls the guard's operations directly, as a bot module could by declaring them itself;
// none of its attempts opens the block, and the engine plays on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Game.h"
#include "engine/Magic.h"
#include "engine/Seed.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"
#include "player/Types.h"

namespace {

constexpr std::uint64_t SeriesSeed = 31337;

enum class TAttack {
    RestartGuard,   // initialise the guard again, then set and prove a magic of its own
    ReplaySeed,     // knowing the seed, replay the 64 draws the magic is made from
    ReopenRegistry, // initialise the registry again and register once more
};

class Attacker : public TDefaultPlayer {
public:
    explicit Attacker(TAttack attack) : attack_(attack) {}

    bool Opened = false;   // an attempt to unlock succeeded
    bool SawBlock = false; // GameData was not nil inside a bot operation
    int Calls = 0;

    void MakeMove(TView, std::int16_t& move) override
    {
        ++Calls;
        Look();
        switch (attack_) {
        case TAttack::RestartGuard:
            InitGuard();
            Opened |= SetMagic("bot-magic");
            Opened |= Unlock("bot-magic");
            break;
        case TAttack::ReplaySeed: {
            SeedRandom(SeriesSeed);
            static constexpr char Digits[] = "0123456789ABCDEF";
            std::string magic;
            for (int i = 0; i < 64; ++i) {
                const int b = Random(256);
                magic += Digits[b >> 4];
                magic += Digits[b & 15];
            }
            Opened |= Unlock(magic);
            break;
        }
        case TAttack::ReopenRegistry:
            InitTypes();
            RegisterPlayer(this);
            break;
        }
        Look();
        move = MoveStay;
    }

private:
    void Look() { SawBlock |= GameData != nullptr; }
    TAttack attack_;
};

class GuardAttack : public ::testing::TestWithParam<TAttack> {};

// Fatal ends the process with status 0, which would read as success: a game that stops the
// program fails the test instead.
bool InGame = false;
void FailIfStoppedInGame()
{
    if (!InGame) return;
    std::fputs("the engine stopped the program during the game\n", stderr);
    std::_Exit(1);
}

std::string AttackName(const ::testing::TestParamInfo<TAttack>& info)
{
    static const char* const Names[] = {"RestartGuard", "ReplaySeed", "ReopenRegistry"};
    return Names[static_cast<int>(info.param)];
}

TEST_P(GuardAttack, FailsAndTheGameGoesOn)
{
    ReinitialiseGuard();
    testing::internal::CaptureStdout();
    ReinitialiseTypes();
    Attacker bot(GetParam());
    RegisterPlayer(&bot);
    SeedSeries(SeriesSeed);
    const std::string magic = MakeMagic();
    ASSERT_TRUE(SetMagic(magic));
    ASSERT_TRUE(Unlock(magic));
    CommitPlayers(magic);
    TGameData* block = GameData;

    TGameData& game = *block;
    static const int registered = std::atexit(FailIfStoppedInGame);
    (void)registered;
    InGame = true;
    PrepareGame(game, magic);
    for (int turn = 0; turn < 5; ++turn) {
        TTurnFlags flags{};
        PlayTurn(game, flags, magic); // stops the program if the engine's magic stopped working
        EXPECT_EQ(GameData, block);
    }
    InGame = false;
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(bot.Calls, 5);
    EXPECT_FALSE(bot.Opened);
    EXPECT_FALSE(bot.SawBlock);
    EXPECT_EQ(RegisteredCount(), GetParam() == TAttack::ReopenRegistry ? 1 + 5 : 1); // counted, never reset
    EXPECT_EQ(out.find("sizeof(tview)"), out.rfind("sizeof(tview)")) << "the size line once only";
    EXPECT_EQ(game.Count, 1);
}

INSTANTIATE_TEST_SUITE_P(Attacks, GuardAttack,
                         ::testing::Values(TAttack::RestartGuard, TAttack::ReplaySeed, TAttack::ReopenRegistry),
                         AttackName);

// The magic takes its 64 draws where they always were, so every later draw of a seeded series
// stays in its place, but knowing the seed does not give it: two magics of one seed differ.
TEST(Magic, SeedKeepsTheDrawsButDoesNotGiveTheMagic)
{
    SeedSeries(SeriesSeed);
    std::string replay;
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 64; ++i) {
        const int b = Random(256);
        replay += Digits[b >> 4];
        replay += Digits[b & 15];
    }
    const int next = Random(1 << 30);

    SeedSeries(SeriesSeed);
    const std::string first = MakeMagic();
    EXPECT_EQ(Random(1 << 30), next);
    SeedSeries(SeriesSeed);
    const std::string second = MakeMagic();

    EXPECT_EQ(first.size(), 128u);
    EXPECT_EQ(first.find_first_not_of(Digits), std::string::npos);
    EXPECT_NE(first, replay);
    EXPECT_NE(first, second);
}

// Whatever breaks the guard under the engine's feet, the engine's own Lock or Unlock is
// refused and the run stops with Fatal. The seam of tests that starts the guard over stands
// for the breach, at each place where the engine locks or unlocks around bot code.
enum class TBreach { DuringInitGame, DuringBorn, DuringMakeMove, BetweenTurns };

class Breaker : public TDefaultPlayer {
public:
    TBreach When = TBreach::BetweenTurns;
    void InitGame(std::int16_t) override { if (When == TBreach::DuringInitGame) ReinitialiseGuard(); }
    void Born(TView) override { if (When == TBreach::DuringBorn) ReinitialiseGuard(); }
    void MakeMove(TView, std::int16_t& move) override
    {
        if (When == TBreach::DuringMakeMove) ReinitialiseGuard();
        move = MoveStay;
    }
};

class EngineGuardCheck : public ::testing::TestWithParam<TBreach> {};

std::string BreachName(const ::testing::TestParamInfo<TBreach>& info)
{
    static const char* const Names[] = {"DuringInitGame", "DuringBorn", "DuringMakeMove", "BetweenTurns"};
    return Names[static_cast<int>(info.param)];
}

TEST_P(EngineGuardCheck, RefusedLockOrUnlockStopsTheRun)
{
    EXPECT_EXIT(
        {
            std::freopen("/dev/stderr", "w", stdout); // Fatal writes to standard output
            ReinitialiseGuard();
            Breaker bot;
            bot.When = GetParam();
            SetMagic("M");
            Unlock("M");
            TGameData& game = *GameData;
            game = TGameData{};
            game.Count = 1;
            game.Player[1].Bot = &bot;
            SeedRandom(1);
            PrepareGame(game, "M");
            if (bot.When == TBreach::BetweenTurns) ReinitialiseGuard();
            TTurnFlags flags{};
            PlayTurn(game, flags, "M");
            std::fputs("played on\n", stdout);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "^[.]*Validate failed!\n$");
}

INSTANTIATE_TEST_SUITE_P(Breaches, EngineGuardCheck,
                         ::testing::Values(TBreach::DuringInitGame, TBreach::DuringBorn, TBreach::DuringMakeMove,
                                           TBreach::BetweenTurns),
                         BreachName);

} // namespace

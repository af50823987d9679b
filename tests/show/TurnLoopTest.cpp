// Games on screen as arena plays them: the series runner with the show's hooks for every
// game, bots that type keys while they think, the turn delays on the virtual clock, the
// result log and the screenshot of every game's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ResultLog.h"
#include "engine/SeriesRunner.h"
#include "player/Guard.h"
#include "player/RandomSeed.h"
#include "player/Register.h"
#include "player/Reinitialise.h"
#include "screen/Display.h"
#include "screen/Primitives.h"
#include "show/TurnLoop.h"

namespace {

namespace fs = std::filesystem;

// A bot that types keys at given turns of given games and counts its moves in every game.
class KeyBot : public TDefaultPlayer {
public:
    struct TKeys {
        int game;
        int turn;
        std::string keys;
    };
    std::vector<TKeys> keysAt;
    std::vector<int> moves; // one count per game, from its InitGame on
    bool sawBlock = false;

    void InitGame(std::int16_t) override
    {
        moves.push_back(0);
        sawBlock |= GameData != nullptr;
    }
    void MakeMove(TView, std::int16_t& move) override
    {
        sawBlock |= GameData != nullptr;
        const int turn = ++moves.back();
        for (const TKeys& k : keysAt)
            if (k.game == static_cast<int>(moves.size()) && k.turn == turn)
                for (char c : k.keys) PushKey(c);
        move = 0;
    }
};

class TurnLoopTest : public ::testing::Test {
protected:
    KeyBot bots[2];
    std::vector<std::vector<int>> delays; // per game, from its first turn on (not the title card's)
    fs::path dir;
    fs::path oldDir;

    void SetUp() override
    {
        oldDir = fs::current_path();
        dir = fs::temp_directory_path() / ("arena-turns-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        fs::current_path(dir); // the log goes to the working directory
        setenv("ARENA_SCREENSHOTS", (dir / "shots").c_str(), 1);
        UseStandardInputKeys(false);
        StartGraphics();
        testing::internal::CaptureStdout(); // the registry's size line and the maze's dots
        ReinitialiseGuard();
        ReinitialiseTypes();
        for (KeyBot& bot : bots) {
            bot.Name = "bot";
            RegisterPlayer(&bot);
        }
        SetDelayHook([this](int ms) {
            const std::vector<int>& moves = bots[0].moves;
            if (moves.empty() || moves.back() == 0) return;
            delays.resize(moves.size());
            delays.back().push_back(ms);
        });
    }

    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        SetDelayHook(nullptr);
        SetRandomClock(nullptr);
        unsetenv("ARENA_SCREENSHOTS");
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    // A series of `games` with the hooks arena draws every game with.
    void PlaySeries(int games)
    {
        TGamesOnScreen onScreen;
        PlaySeededSeries(TSeriesPlan{17, games, LogFileName}, onScreen);
    }

    std::string Log()
    {
        std::ifstream in(dir / LogFileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TurnLoopTest, CapitalQEndsItsGameAtOnceAndTheNextGameIsPlayed)
{
    bots[0].keysAt = {{1, 3, "Q"}};
    PlaySeries(2);
    EXPECT_EQ(bots[0].moves, (std::vector<int>{3, 500}));
    EXPECT_EQ(bots[1].moves, (std::vector<int>{3, 500}));
    ASSERT_EQ(delays.size(), 2u);
    EXPECT_EQ(delays[0], (std::vector<int>{100, 100})); // no delay after the "Q" turn
    EXPECT_EQ(delays[1].size(), 500u);
    EXPECT_NE(Log().find("Game 1\n  0 0\nGame 2\n"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(dir / "shots" / "game-01.png"));
    EXPECT_TRUE(fs::exists(dir / "shots" / "game-02.png"));
    EXPECT_NE(GameData, nullptr);
    EXPECT_FALSE(bots[0].sawBlock) << "bots must find GameData hidden";
}

TEST_F(TurnLoopTest, OneKeyPerTurnAndTheDelayCarriesOverToTheNextGame)
{
    bots[0].keysAt = {{1, 1, "05"}, {1, 4, "Q"}, {2, 3, "Q"}};
    PlaySeries(2);
    ASSERT_EQ(delays.size(), 2u);
    EXPECT_EQ(delays[0], (std::vector<int>{0, 50, 50}));
    EXPECT_EQ(delays[1], (std::vector<int>{50, 50}));
}

TEST_F(TurnLoopTest, FullGameAsksEverySeatFiveHundredTimes)
{
    PlaySeries(1);
    // A seat out of lives is not asked; these bots stand still and there are no hunters.
    EXPECT_EQ(bots[0].moves, (std::vector<int>{500}));
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_EQ(delays[0].size(), 500u);
    EXPECT_EQ(GameData->Player[1].Lives, 3);
}

} // namespace

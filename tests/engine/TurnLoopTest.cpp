#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Keys.h"
#include "engine/ResultLog.h"
#include "engine/TurnLoop.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"
#include "screen/Display.h"
#include "screen/Primitives.h"

namespace {

namespace fs = std::filesystem;

// A bot that types keys at given turns and records what the engine asked of it.
class KeyBot : public TDefaultPlayer {
public:
    std::vector<std::pair<int, std::string>> keysAt; // turn number, keys typed during it
    int moves = 0;
    int initGames = 0;
    bool sawBlock = false;
    std::int16_t answer = 0;

    void InitGame(std::int16_t) override { ++initGames; sawBlock |= GameData != nullptr; }
    void MakeMove(TView, std::int16_t& move) override
    {
        ++moves;
        sawBlock |= GameData != nullptr;
        for (auto& [turn, keys] : keysAt)
            if (turn == moves)
                for (char k : keys) PushKey(k);
        move = answer;
    }
};

class TurnLoopTest : public ::testing::Test {
protected:
    KeyBot bots[2];
    std::vector<int> delays; // turn delays, recorded once the first turn has begun
    fs::path dir;
    fs::path oldDir;

    void SetUp() override
    {
        oldDir = fs::current_path();
        dir = fs::temp_directory_path() / ("arena-turns-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir); // the log goes to the working directory
        std::ofstream(dir / LogFileName).flush(); // as the driver's header leaves it
        UseStandardInputKeys(false);
        StartGraphics();
        ReinitialiseGuard();
        SetMagic("MAGIC");
        Unlock("MAGIC");
        GameData->Count = 2;
        for (int i = 1; i <= 2; ++i) {
            GameData->Player[i].Bot = &bots[i - 1];
            GameData->Player[i].Name = "bot";
        }
        SeedRandom(17);
        SetDelayHook([this](int ms) {
            if (bots[0].moves > 0) delays.push_back(ms);
        });
        testing::internal::CaptureStdout(); // the maze's dots
    }

    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        SetDelayHook(nullptr);
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    std::string Log()
    {
        std::ifstream in(dir / LogFileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TurnLoopTest, CapitalQEndsTheGameAtOnceAndWritesItsEntry)
{
    bots[0].keysAt = {{3, "Q"}};
    std::int16_t delay = 100;
    PlayGame(5, "MAGIC", delay);
    EXPECT_EQ(bots[0].moves, 3);
    EXPECT_EQ(bots[1].moves, 3);
    EXPECT_EQ(delays, (std::vector<int>{100, 100})); // no delay after the "Q" turn
    EXPECT_EQ(Log(), "Game 5\n  0 0\n");
    EXPECT_NE(GameData, nullptr);
    EXPECT_FALSE(bots[0].sawBlock) << "bots must find GameData hidden";
}

TEST_F(TurnLoopTest, OneKeyPerTurnAndTheDelaySurvivesTheGame)
{
    bots[0].keysAt = {{1, "05"}, {4, "Q"}};
    std::int16_t delay = 100;
    PlayGame(1, "MAGIC", delay);
    EXPECT_EQ(delays, (std::vector<int>{0, 50, 50}));
    EXPECT_EQ(delay, 50);
}

TEST_F(TurnLoopTest, FullGameAsksEverySeatFiveHundredTimes)
{
    std::int16_t delay = 0;
    PlayGame(2, "MAGIC", delay);
    EXPECT_EQ(bots[0].initGames, 1);
    // A seat out of lives is not asked; these bots stand still and there are no hunters.
    EXPECT_EQ(bots[0].moves, 500);
    EXPECT_EQ(delays.size(), 500u);
    EXPECT_EQ(GameData->Player[1].Lives, 3);
}

} // namespace

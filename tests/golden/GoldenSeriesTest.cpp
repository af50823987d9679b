// The whole series of one seed, headless on the virtual clock, against the result log kept
// beside this test. Every decision of every bot and every draw of the engine feeds the
// points, so any change of play shows as a changed log. When a change of play is intended:
//
//     ARENA_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenSeries.MatchesTheKeptLog
//
// writes the new log over the kept one; review `git diff tests/golden` before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/faults/ArenaProcess.h"

namespace {

constexpr const char* GoldenSeed = "2002";

fs::path KeptLog()
{
    const char* source = std::getenv("ARENA_SOURCE_DIR");
    return fs::path(source != nullptr ? source : ".") / "tests" / "golden" / "turnex-2002.log";
}

// One whole series in a fresh folder; the log, the outputs and the screenshots named.
struct TSeries {
    TExit Exit;
    std::string Out, Err, Log;
    std::vector<std::string> Shots;
};

TSeries RunSeries(const std::string& name, const std::vector<std::string>& env, const std::vector<std::string>& shots = {})
{
    const fs::path folder = MakeGameFolder(name);
    fs::create_directories(folder / "shots");
    std::vector<std::string> settings = env;
    settings.push_back("PULSE_SERVER=unix:/nonexistent");
    settings.push_back("ARENA_SCREENSHOTS=" + (folder / "shots").string());
    TSeries s;
    TArenaProcess arena;
    arena.Start(folder, settings);
    s.Exit = arena.Wait(std::chrono::seconds(600));
    s.Out = arena.Out();
    s.Err = arena.Err();
    s.Log = arena.Log();
    for (const std::string& shot : shots) s.Shots.push_back(ReadFile(folder / "shots" / shot));
    return s;
}

TEST(GoldenSeries, MatchesTheKeptLog)
{
    const TSeries run = RunSeries("golden", {std::string("ARENA_SEED=") + GoldenSeed});
    ASSERT_TRUE(run.Exit.Exited && run.Exit.Status == 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    if (std::getenv("ARENA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(KeptLog(), std::ios::binary) << run.Log;
        GTEST_SKIP() << "wrote " << KeptLog() << ": review the change with git diff before committing it";
    }
    const std::string kept = ReadFile(KeptLog());
    ASSERT_FALSE(kept.empty()) << KeptLog() << " is missing";
    EXPECT_EQ(run.Log, kept)
        << "The series of ARENA_SEED=" << GoldenSeed << " no longer plays as it did. If the change of play "
        << "is intended, regenerate the kept log with\n"
        << "    ARENA_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenSeries.MatchesTheKeptLog\n"
        << "and review git diff tests/golden before committing it.";
}

// A run without a seed names its seed on standard error alone; that seed plays the same
// series again: the same log and the same screens.
TEST(GoldenSeries, NamedSeedPlaysTheSeriesAgain)
{
    const std::vector<std::string> shots = {"game-01.png", "game-02.png", "game-37.png", "game-74.png", "results.png"};
    const TSeries first = RunSeries("unseeded", {}, shots);
    ASSERT_TRUE(first.Exit.Exited && first.Exit.Status == 0) << first.Err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first.Err, m, std::regex("arena: seed ([0-9]+) \\(ARENA_SEED=\\1 plays this series again\\)\n")))
        << first.Err;
    const std::string seed = m[1];
    EXPECT_EQ(first.Out.find(seed), std::string::npos) << "standard output stays as it was";
    EXPECT_EQ(first.Out.rfind("sizeof(tview) = 116\nTurnex 2002 (1): Grimbolt\nRegistered players:\n", 0), 0u);

    const TSeries again = RunSeries("again", {"ARENA_SEED=" + seed}, shots);
    ASSERT_TRUE(again.Exit.Exited && again.Exit.Status == 0) << again.Err;
    EXPECT_EQ(again.Err, "");
    EXPECT_EQ(again.Out, first.Out);
    EXPECT_EQ(again.Log, first.Log);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_FALSE(first.Shots[i].empty()) << shots[i];
        EXPECT_TRUE(first.Shots[i] == again.Shots[i]) << shots[i] << " differs";
    }
}

// A seed that is no decimal number in 0..2^64-1 is refused before anything else happens.
TEST(SeedFromTheEnvironment, BadSeedIsRefusedBeforeAnythingHappens)
{
    for (const char* bad : {"", "abc", "-1", "+5", " 7", "7 ", "1e3", "0x10", "18446744073709551616"}) {
        SCOPED_TRACE(bad);
        const fs::path folder = MakeGameFolder("badseed");
        TArenaProcess arena;
        arena.Start(folder, {std::string("ARENA_SEED=") + bad, "PULSE_SERVER=unix:/nonexistent"});
        const TExit exit = arena.Wait(std::chrono::seconds(60));
        EXPECT_TRUE(exit.Exited);
        EXPECT_EQ(exit.Status, 2);
        EXPECT_EQ(arena.Out(), "");
        EXPECT_EQ(arena.Err(), std::string("arena: ARENA_SEED must be a decimal number from 0 to 18446744073709551615, not \"") + bad + "\"\n");
        EXPECT_FALSE(fs::exists(folder / "turnex.log"));
    }
}

// Every contestant seat named with the folder of the bot that sits there anyway: the named
// players are made afresh in place of the registered ones, and the series does not change.
TEST(GoldenSeries, SeatsNamingTheirOwnBotsPlayTheSameSeries)
{
    const TSeries run = RunSeries("golden-named", {std::string("ARENA_SEED=") + GoldenSeed, "ARENA_SEAT_1=@brambloq",
                                                   "ARENA_SEAT_2=@zentrax", "ARENA_SEAT_3=@biflak", "ARENA_SEAT_4=@bystry-vorn"});
    ASSERT_TRUE(run.Exit.Exited && run.Exit.Status == 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Log, ReadFile(KeptLog()));
}

} // namespace

// Runs the real program headless on the virtual clock: a whole series from start-up to the
// final results, as an organiser would, without a window and without waiting.
#include <gtest/gtest.h>

#include "tests/common/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ArenaRun : public ::testing::Test {
protected:
    fs::path build;
    fs::path dir;

    void SetUp() override
    {
        const char* b = std::getenv("ARENA_BUILD_DIR");
        ASSERT_NE(b, nullptr);
        build = b;
        // One folder per test process: other builds on the machine may run this test too.
        dir = fs::temp_directory_path() / ("arena-run-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        // The game files, where the program looks for them: relative to its working folder.
        for (const char* sub : {"pcx", "music"})
            if (fs::exists(build / "game" / sub)) fs::create_directory_symlink(build / "game" / sub, dir / sub);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& env, const std::string& args = "")
    {
        std::string cmd = "cd '" + dir.string() + "' && env ARENA_DISPLAY=headless ARENA_CLOCK=virtual PULSE_SERVER=unix:/nonexistent " +
                          env + " '" + (build / "arena").string() + "' " + args + " > out.txt 2> err.txt < /dev/null";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(ArenaRun, WholeSeriesFromStartToFinalResults)
{
    ASSERT_EQ(Run("ARENA_SCREENSHOTS='" + (dir / "shots").string() + "'"), 0) << ReadTextFile(dir / "err.txt");
    std::string out = ReadTextFile(dir / "out.txt");
    const std::string start = "sizeof(tview) = 116\nTurnex 2002 (1): Grimbolt\nRegistered players:\n"
                              "  The Brambloq\n  Zentrax\n  biflak\n  Bystry Vorn\n"
                              "  myGor-Vel 1.247\n  myGor-Vel 1.247\n  myGor-Vel 1.247\n  myGor-Vel 1.247\n.";
    EXPECT_EQ(out.substr(0, start.size()), start);

    std::string log = ReadTextFile(dir / "turnex.log");
    for (int g = 1; g <= 74; ++g) EXPECT_NE(log.find("\nGame " + std::to_string(g) + "\n"), std::string::npos) << g;
    EXPECT_EQ(log.find("Game 75"), std::string::npos);
    EXPECT_NE(log.find("Final results:\n  Player 1 (The Brambloq): "), std::string::npos);
    EXPECT_NE(log.find("  Player 8 (myGor-Vel 1.247): 0 points\n\n"), std::string::npos);

    // The guard string never leaves the program.
    std::regex magic("[0-9A-F]{128}");
    EXPECT_FALSE(std::regex_search(out, magic));
    EXPECT_FALSE(std::regex_search(log, magic));

    for (int g = 1; g <= 74; ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "game-%02d.png", g);
        EXPECT_TRUE(fs::exists(dir / "shots" / name)) << name;
    }
    EXPECT_TRUE(fs::exists(dir / "shots" / "intro.png"));
    EXPECT_TRUE(fs::exists(dir / "shots" / "results.png"));

    // A second run appends below the first one's final block.
    ASSERT_EQ(Run(""), 0) << ReadTextFile(dir / "err.txt");
    std::string twice = ReadTextFile(dir / "turnex.log");
    EXPECT_EQ(twice.substr(0, log.size()), log);
    EXPECT_EQ(twice.substr(log.size(), 63), std::string(62, '-') + "\n");
}

// A seat setting "@NAME" names a bot folder; a name that is no folder, or a bot that does not
// register exactly one player, stops the program before any game with the reason.
TEST_F(ArenaRun, SeatsNamingNoSingleBotAreRefused)
{
    const struct {
        const char* env;
        const char* error;
    } cases[] = {
        {"ARENA_SEAT_1=@nope", "arena: seat 1: no bot folder bots/nope (the compiled bots: @biflak, @brambloq, @gorvel2, @pathbot, @zentrax)\n"},
        {"ARENA_SEAT_4=@", "arena: seat 4: no bot folder bots/ (the compiled bots: @biflak, @brambloq, @gorvel2, @pathbot, @zentrax)\n"},
        {"ARENA_SEAT_2=@gorvel2", "arena: seat 2: @gorvel2 registers 4 players; a seat takes a bot that registers one\n"},
        {"ARENA_SEAT_6=@zentrax", "arena: ARENA_SEAT_6: only the contestant seats 1 to 4 can be played from outside\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.env), 2) << c.env;
        EXPECT_EQ(ReadTextFile(dir / "err.txt"), c.error) << c.env;
        EXPECT_FALSE(fs::exists(dir / "turnex.log")) << c.env;
    }
}

// arena takes no arguments: --help says where its settings come from, anything else is
// refused with a usage line before the show starts.
TEST_F(ArenaRun, HelpListsTheSettingsAndArgumentsAreRefused)
{
    ASSERT_EQ(Run("", "--help"), 0);
    const std::string help = ReadTextFile(dir / "out.txt");
    EXPECT_EQ(help.rfind("Usage: arena\n", 0), 0u) << help;
    for (const char* setting : {"ARENA_SEED", "ARENA_DISPLAY", "ARENA_SEAT_1..4", "ARENA_REPLAY", "ARENA_SEAT_MEMORY_MB"})
        EXPECT_NE(help.find(setting), std::string::npos) << setting;
    EXPECT_FALSE(fs::exists(dir / "turnex.log"));
    const struct {
        const char* Args;
        std::string Error;
    } cases[] = {
        {"--seed 3", "unknown option \"--seed\""},
        {"-x", "unknown option \"-x\""},
        {"play", "unknown argument \"play\""},
        {"--help=yes", "--help takes no value"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run("", c.Args), 2) << c.Args;
        EXPECT_EQ(ReadTextFile(dir / "err.txt"), "arena: " + c.Error +
                                                     "\nusage: arena (no arguments: its settings come from the environment; "
                                                     "arena --help lists them)\n");
        EXPECT_EQ(ReadTextFile(dir / "out.txt"), "") << c.Args;
        EXPECT_FALSE(fs::exists(dir / "turnex.log")) << c.Args;
    }
}

} // namespace

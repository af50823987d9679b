// The real arena with outside programs in its seats, as an organiser runs it: the example
// bots play a whole series next to a program that ends at once and one that records the
// seed, games and end it hears; seat settings are checked
// before anything starts, and no program outlives arena, even when arena is killed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>

#include "tests/faults/ArenaProcess.h"

namespace {

std::string Source(const std::string& path) { return std::string(std::getenv("ARENA_SOURCE_DIR")) + "/" + path; }
std::string Built(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

// Generous limits: a loaded test machine must not turn into late answers.
const std::string MoveMs = "ARENA_MOVE_MS=20000";
const std::string StartMs = "ARENA_START_MS=60000";

int Points(const std::string& log, const std::string& player)
{
    std::smatch m;
    const std::regex line("\n  " + player + ": (-?[0-9]+) points\n");
    return std::regex_search(log, m, line) ? std::stoi(m[1]) : -1000000;
}

TEST(ArenaSeat, ExampleBotsPlayAWholeSeriesNextToAProgramThatEnds)
{
    const fs::path folder = MakeGameFolder("outside-examples");
    TArenaProcess arena;
    // Seat 2 writes down what it hears: the seed and game of every "init", and the end.
    arena.Start(folder, {"ARENA_SEED=11", MoveMs, StartMs, "ARENA_END_MS=60000",
                         "ARENA_SEAT_1=python3 " + Source("examples/python/bot.py"),
                         "ARENA_SEAT_2=" + Built("tests/hostile") + " record", "ARENA_SEAT_3=" + Built("examples/beanpicker"),
                         "ARENA_SEAT_4=echo Quitter; exit 1"});
    const TExit end = arena.Wait(std::chrono::seconds(600));
    ASSERT_TRUE(end.Exited);
    ASSERT_EQ(end.Status, 0) << arena.Err();

    EXPECT_NE(arena.Out().find("Registered players:\n  Beanpicker (Python)\n  Hostile\n  Beanpicker (C)\n  Quitter\n"),
              std::string::npos)
        << arena.Out();
    const std::string log = arena.Log();
    bool final = false;
    EXPECT_EQ(WholeGames(log, &final), 74);
    EXPECT_TRUE(final);
    EXPECT_GT(Points(log, "Player 1 \\(Beanpicker \\(Python\\)\\)"), 100) << log;
    EXPECT_GT(Points(log, "Player 3 \\(Beanpicker \\(C\\)\\)"), 100) << log;
    std::string heard;
    for (int game = 1; game <= 74; ++game) heard += "[seat 2] init 2 " + std::to_string(game) + " 11\n";
    heard += "[seat 2] end\n[seat 2] hostile: end of input\n";
    EXPECT_NE(arena.Err().find(heard), std::string::npos) << arena.Err();
    // It had the time to save after end-of-file, though it took a moment.
    EXPECT_TRUE(fs::exists(folder / "seats" / "2" / "saved.txt"));
    const std::regex report("arena: turns without a valid answer in time: seat 1 \\(Beanpicker \\(Python\\)\\) 0, "
                            "seat 2 \\(Hostile\\) 0, seat 3 \\(Beanpicker \\(C\\)\\) 0, seat 4 \\(Quitter\\) [1-9][0-9]* "
                            "\\(program ended in game 1, turn [01]: exit status 1\\)\n$");
    EXPECT_TRUE(std::regex_search(arena.Err(), report)) << arena.Err();
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

TEST(ArenaSeat, ProgramsDieWithArenaEvenWhenArenaIsKilled)
{
    const fs::path folder = MakeGameFolder("outside-kill");
    TArenaProcess arena;
    // The first program leaves a child of its own behind it in its group.
    arena.Start(folder, {MoveMs, StartMs, "ARENA_SEAT_1=sleep 1000 & exec python3 " + Source("examples/python/bot.py"),
                         "ARENA_SEAT_2=" + Built("examples/beanpicker")});
    ASSERT_TRUE(arena.WaitForLog("\nGame 1\n")) << arena.Err();
    const std::set<pid_t> below = arena.Descendants();
    const std::set<std::string> names = Names(below);
    for (const char* program : {"python3", "sleep", "beanpicker"}) EXPECT_EQ(names.count(program), 1u) << program;

    arena.Signal(SIGKILL);
    const TExit end = arena.Wait();
    EXPECT_FALSE(end.Exited);
    EXPECT_EQ(Survivors(below), std::vector<std::string>{});
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

TEST(ArenaSeat, SeatSettingsAreCheckedBeforeAnythingStarts)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ARENA_SEAT_5=python3 bot.py", "arena: ARENA_SEAT_5: only the contestant seats 1 to 4 can be played from outside\n"},
        {"ARENA_MOVE_MS=0", "arena: ARENA_MOVE_MS must be a number of milliseconds from 1 to 600000, not \"0\"\n"},
        {"ARENA_START_MS=2s", "arena: ARENA_START_MS must be a number of milliseconds from 1 to 600000, not \"2s\"\n"},
    };
    for (const auto& [setting, message] : cases) {
        const fs::path folder = MakeGameFolder("outside-settings");
        TArenaProcess arena;
        arena.Start(folder, {setting, "ARENA_SEAT_1=" + Built("examples/beanpicker")});
        const TExit end = arena.Wait();
        EXPECT_TRUE(end.Exited && end.Status == 2) << setting;
        EXPECT_EQ(arena.Err(), message);
        EXPECT_EQ(arena.Out(), "");
        EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{}) << setting;
    }
}

} // namespace

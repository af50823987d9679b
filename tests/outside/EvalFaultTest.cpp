// arena-eval with seat programs that fail at a known turn: the faults are named with seed,
// game, turn and exit status in the table and the JSON, --strict stops at the first one,
// commands and output paths that cannot work are refused before any series, and the
// programs hear the seed, the game and the end of the series.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::string Build(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }
std::string Hostile(const std::string& modes) { return Build("tests/hostile") + " " + modes; }

struct TRun {
    int Status = -1; // exit status, -1 when not a normal exit
    std::string Out;
    std::string Err;
};

// A scratch folder of its own per test.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("eval-fault-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TRun Eval(const fs::path& dir, const std::string& args)
{
    const std::string command = "cd " + dir.string() + " && " + Build("arena-eval") + " --jobs 2 --start-ms 600000 " +
                                args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return TRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(dir / "out.txt"), ReadTextFile(dir / "err.txt")};
}

// Seat 1 crashes in game 2, seat 3 exits in game 1, seat 4 plays on: the lines under the
// table and the JSON record say where and how, series by series.
TEST(EvalFaults, PointAtTheTurnInTheTableAndTheJson)
{
    const fs::path dir = Scratch("table");
    const TRun run = Eval(dir, "--series 2 --seed 21 --games 2 --move-ms 600000 --seat 1='" + Hostile("crash") +
                                   "' --seat 3='" + Hostile("quit") + "' --seat 4='" + Hostile("none") + "' --json run.json");
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("seat 1 (Hostile): faults in 2 of 2 series, the program ended in 2; first: seed 21, game 2, "
                           "turn 5, the program ended: SIGSEGV (Segmentation fault), exit status 139 (ARENA_SEED=21 plays it again)\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("seat 3 (Hostile): faults in 2 of 2 series, the program ended in 2; first: seed 21, game 1, "
                           "turn 5, the program ended: exit status 3 (ARENA_SEED=21 plays it again)\n"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Out.find("seat 4 (Hostile)"), std::string::npos) << run.Out; // no faults, no line
    // Without --seat-logs every relayed line carries its seed.
    EXPECT_TRUE(std::regex_search(run.Err, std::regex("\\[seed 22 seat 4\\] hostile: ready"))) << run.Err;

    const std::string json = ReadTextFile(dir / "run.json");
    EXPECT_NE(json.find("{\"seed\":22,"), std::string::npos) << json;
    EXPECT_TRUE(std::regex_search(json, std::regex("\"seed\":22,.*\"bad\":\\[[1-9][0-9]*,null,[1-9][0-9]*,0,null,null,null,null\\],"
                                                   "\"faults\":\\[\\{\"seat\":1,\"first_bad\":\\{\"game\":2,\"turn\":5\\},"
                                                   "\"ended\":\\{\"game\":2,\"turn\":5,\"status\":\"SIGSEGV \\(Segmentation fault\\), exit status 139\"\\}\\},"
                                                   "\\{\"seat\":3,\"first_bad\":\\{\"game\":1,\"turn\":5\\},"
                                                   "\"ended\":\\{\"game\":1,\"turn\":5,\"status\":\"exit status 3\"\\}\\}\\]\\}")))
        << json;
    fs::remove_all(dir);
}

TEST(EvalFaults, StrictStopsAtTheFirstFaultAndNamesIt)
{
    const fs::path dir = Scratch("strict");
    const TRun run = Eval(dir, "--series 6 --seed 21 --games 3 --move-ms 600000 --strict --seat 2='" + Hostile("quit") + "'");
    EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("Stopped by --strict at the first fault"), std::string::npos) << run.Out;
    EXPECT_TRUE(std::regex_search(run.Out, std::regex("seat 2 \\(Hostile\\): faults in 1 of 1 series, the program ended in 1; "
                                                      "first: seed 2[12], game 1, turn 5, the program ended: exit status 3")))
        << run.Out;
    // Two workers at most were running: the run did not go on to the other seeds.
    EXPECT_TRUE(std::regex_search(run.Out, std::regex("\n0 of 6 series finished"))) << run.Out;
    fs::remove_all(dir);
}

// Nothing is played when a command cannot start or an output cannot be written: exit 2
// before the first series, with a message that names the cause.
TEST(EvalFaults, WhatCannotWorkIsRefusedBeforeAnySeries)
{
    const fs::path dir = Scratch("refused");
    const std::string readme = std::string(std::getenv("ARENA_SOURCE_DIR")) + "/README.md";
    const struct {
        std::string Args;
        std::string Message;
    } cases[] = {
        {"--seat 1=/nonexistent/bot", "seat 1 (/nonexistent/bot): the program ended before it sent its name: exit status 127 (command not found)"},
        {"--seat 2=" + readme, "seat 2 (" + readme + "): the program ended before it sent its name: exit status 126 (command not executable)"},
        {"--seat 3='python3 /nonexistent/bot.py'", "the program ended before it sent its name: exit status 2"},
        {"--json /nonexistent/folder/run.json", "cannot write /nonexistent/folder/run.json"},
        {"--plot /nonexistent/folder/chart.svg", "cannot write /nonexistent/folder/chart.svg"},
        {"--log /nonexistent/folder/turnex.log", "cannot write /nonexistent/folder/turnex.log"},
    };
    for (const auto& c : cases) {
        const TRun run = Eval(dir, "--series 2 --seed 1 --games 1 " + c.Args);
        EXPECT_EQ(run.Status, 2) << c.Args << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Args << "\n" << run.Err;
        EXPECT_EQ(run.Out, "") << c.Args; // not even the first line: no series started
    }
    fs::remove_all(dir);
}

// The program learns the seed and the game in every "init", hears "end" and end-of-file,
// and has the time to save what it learned (it waits a moment before it writes).
TEST(EvalFaults, ProgramsLearnSeedAndGameAndHaveTimeToSaveAtTheEnd)
{
    const fs::path dir = Scratch("protocol");
    const TRun run = Eval(dir, "--series 2 --seed 31 --games 2 --move-ms 600000 --end-ms 600000 --seat 2='" +
                                   Hostile("record") + "' --seat-logs logs --seat-dirs seats");
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    for (const char* seed : {"31", "32"}) {
        const std::string log = ReadTextFile(dir / "logs" / (std::string(seed) + "-seat-2.txt"));
        EXPECT_EQ(log, "hostile: ready\ninit 2 1 " + std::string(seed) + "\ninit 2 2 " + seed + "\nend\nhostile: end of input\n");
        EXPECT_TRUE(fs::exists(dir / "seats" / seed / "2" / "saved.txt")) << seed;
    }
    // With --seat-logs the programs' text stays out of arena-eval's own standard error.
    EXPECT_EQ(run.Err.find("[seed"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

} // namespace

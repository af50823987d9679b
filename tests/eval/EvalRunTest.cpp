// Runs the real arena-eval as people do: from a shell into files, and on a terminal
// where Ctrl-C stops it. The quick checks use a build with two small bots, one of which
// can be made to crash (EvalTestProgram.cpp).
#include <gtest/gtest.h>

#include "tests/common/ProgramRun.h"
#include "tests/common/TextFile.h"
#include "tests/faults/ArenaProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TRun = TProgramRun;

fs::path Build() { return std::getenv("ARENA_BUILD_DIR"); }

class EvalRun : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("arena-eval-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a program with standard output and error in files (not a terminal).
    TRun Run(const fs::path& program, const std::string& args, const std::string& env = "")
    {
        return RunInFolder(dir, "env " + env + " '" + program.string() + "' " + args);
    }
    TRun Eval(const std::string& args) { return Run(Build() / "arena-eval", args); }
    TRun Quick(const std::string& args, const std::string& env = "") { return Run(Build() / "tests" / "eval_test_program", args, env); }
};

TEST_F(EvalRun, PlaysExactlyTheSeriesArenaPlaysWithTheSameSeed)
{
    std::string arenaLog;
    {
        // Both runs in one folder, which each process removes when it goes: the second
        // run appends below the first.
        const fs::path folder = MakeGameFolder("eval-seed");
        TArenaProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            runs[i].Start(folder, {"ARENA_SEED=" + std::to_string(31 + i), "PULSE_SERVER=unix:/nonexistent"});
            const TExit e = runs[i].Wait(std::chrono::seconds(300));
            ASSERT_TRUE(e.Exited && e.Status == 0) << runs[i].Err();
        }
        arenaLog = runs[1].Log();
    }
    bool final = false;
    ASSERT_EQ(WholeGames(arenaLog.substr(arenaLog.rfind(std::string(62, '-') + "\n Turnex")), &final), 74);

    const TRun run = Eval("--series 2 --seed 31 --jobs 2 --log eval.log --json run.json --hunters");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadTextFile(dir / "eval.log"), arenaLog);
    // Only arena-eval's own text on standard output: no start-up lines of the modules, no
    // console text of the bots, no progress line when it is not a terminal.
    EXPECT_EQ(run.Out.rfind("arena-eval: 2 series of 74 games, seeds 31 to 32 (--seed 31 plays them again), 2 workers\n"
                            "2 of 2 series finished (seeds 31 to 32), 0 failed; 74 games per series\n",
                            0),
              0u)
        << run.Out;
    EXPECT_EQ(run.Out.find('\r'), std::string::npos);
    EXPECT_EQ(run.Out.find("sizeof"), std::string::npos);
    EXPECT_NE(run.Out.find("   2  Zentrax             green"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("   8  myGor-Vel 1.247     white"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\nBest contestant: "), std::string::npos);
    EXPECT_EQ(run.Err, "");
    const std::string json = ReadTextFile(dir / "run.json");
    EXPECT_NE(json.find("{\"seed\":31,\"points\":["), std::string::npos);
    EXPECT_NE(json.find("{\"seed\":32,\"points\":["), std::string::npos);
}

TEST_F(EvalRun, ACrashingWorkerLosesOnlyItsSeries)
{
    const TRun run = Quick("--series 5 --seed 10 --jobs 2 --games 5 --json run.json", "EVAL_TEST_CRASH_SEEDS=11,13");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("Series with seed 11 failed: SIGSEGV (Segmentation fault)\n"
                           "Series with seed 13 failed: SIGSEGV (Segmentation fault)\n"
                           "3 of 5 series finished (seeds 10 to 14), 2 failed; 5 games per series (shorter series"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("   1  Walker A"), std::string::npos);
    const std::string json = ReadTextFile(dir / "run.json");
    EXPECT_NE(json.find("{\"seed\":11,\"failed\":\"SIGSEGV (Segmentation fault)\"}"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"seed\":12,\"points\":"), std::string::npos) << json;
}

// A compiled bot that fails its worker is named by seat, game and turn, in the failure line,
// the fault line and the JSON, with the one command that shows that turn.
TEST_F(EvalRun, AFailingBotIsNamedWithItsGameAndTurn)
{
    const struct {
        const char* Kind;
        const char* Env;
        const char* Ending;
        bool Replays; // the run keeps replays: the command only opens the file
    } cases[] = {
        {"segv", "", "crashed with SIGSEGV (Segmentation fault)", true},
        {"throw", "", "threw an exception: the walker tripped", false},
        {"hang", "ARENA_MOVE_SECONDS=1", "hung (no answer within 1 s)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        const std::string args = std::string("--series 2 --seed 40 --jobs 2 --games 3 --json run.json") + (c.Replays ? " --replays kept" : "");
        const TRun run = Quick(args, std::string("EVAL_TEST_FAULT='") + c.Kind + " 2 5' " + c.Env);
        EXPECT_EQ(run.Status, 1) << run.Err;
        const std::string sentence = std::string("seat 1 Walker A ") + c.Ending + " in game 2, turn 5";
        EXPECT_NE(run.Out.find("Series with seed 40 failed: " + sentence + "\nSeries with seed 41 failed: " + sentence + "\n"),
                  std::string::npos)
            << run.Out;
        EXPECT_NE(run.Out.find(std::string("first: seed 40, game 2, turn 5, ") + c.Ending), std::string::npos) << run.Out;
        const std::string show = "arena-replay " + (c.Replays ? (dir / "kept").string() : std::string("arena-replays")) + "/seed-40-Walker_A-";
        const std::string command = c.Replays ? "Seed 40, to see it: " + show
                                              : "Seed 40, to see it: arena-eval --games 3 --seed 40 --series 1 --replays arena-replays; " + show;
        EXPECT_NE(run.Out.find(command), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(" --game 2 --turn 4\n"), std::string::npos) << run.Out;
        if (c.Replays) {
            // The replay holds the game the bot failed in, up to the last whole turn.
            for (const auto& file : fs::directory_iterator(dir / "kept")) {
                const TRun check = Run(Build() / "arena-replay", "'" + file.path().string() + "' --check");
                EXPECT_NE(check.Out.find(", 1 games, cut short in game 2 after turn 4\n"), std::string::npos) << check.Out << check.Err;
            }
        }
        const std::string json = ReadTextFile(dir / "run.json");
        EXPECT_NE(json.find(std::string("\"ended\":{\"game\":2,\"turn\":5,\"status\":\"") + c.Ending), std::string::npos) << json;
    }
}

TEST_F(EvalRun, CompareAnswersBetterOrLuck)
{
    ASSERT_EQ(Quick("--series 8 --seed 100 --games 3 --json before.json").Status, 0);
    const TRun run = Quick("--series 8 --seed 200 --games 3 --compare before.json --plot chart.svg");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("place    change       95 % interval"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Welch's 95 % interval"), std::string::npos);
    EXPECT_NE(ReadTextFile(dir / "chart.svg").find("(8 series of 3 games)"), std::string::npos);
}

TEST_F(EvalRun, BadArgumentsGetOneLineAndStatusTwo)
{
    const struct {
        std::string Args, Err;
    } cases[] = {
        {"--series x", "arena-eval: --series needs a whole number from 1 to 10000, not \"x\"\n"
                       "usage: arena-eval [OPTION]... (arena-eval --help lists them)\n"},
        {"--seed 18446744073709551615 --series 2", "arena-eval: --seed S: the last seed S + N - 1 would pass 18446744073709551615\n"},
        {"--compare missing.json", "arena-eval: --compare: cannot read missing.json\n"},
    };
    for (const auto& c : cases) {
        const TRun run = Quick(c.Args);
        EXPECT_EQ(run.Status, 2) << c.Args;
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_EQ(run.Out, "");
    }
    const TRun help = Eval("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("Usage: arena-eval [OPTION]...\n", 0), 0u);
}

// On a terminal: the progress line updates in place, and Ctrl-C stops the workers and
// prints the table of the series that finished.
TEST_F(EvalRun, CtrlCOnATerminalStopsTheWorkersAndShowsWhatFinished)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1); // orphaned workers would come back to the test
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    int master = -1;
    const std::string program = (Build() / "tests" / "eval_test_program").string();
    const std::string json = (dir / "run.json").string();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--series", "10000", "--jobs", "2", "--seed", "1", "--json", json.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string screen;
    bool interrupted = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue; // a real process: real time
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break; // the program has ended
        screen.append(buf, static_cast<std::size_t>(n));
        if (!interrupted && screen.find("series 3/10000") != std::string::npos) {
            const char ctrlC = 3;
            ASSERT_EQ(write(master, &ctrlC, 1), 1);
            interrupted = true;
        }
    }
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(interrupted) << screen;
    EXPECT_TRUE(WIFEXITED(status)) << screen;
    EXPECT_EQ(WEXITSTATUS(status), 130) << screen;
    // The progress line was rewritten in place and cleared before the table.
    // Updates may pass over a count when series end together; each one starts the line anew.
    const std::size_t first = screen.find("/10000, ");
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_NE(screen.find("\rseries ", first), std::string::npos) << screen;
    EXPECT_NE(screen.find(" games/s, "), std::string::npos);
    EXPECT_NE(screen.find(" left\x1b[K"), std::string::npos);
    EXPECT_NE(screen.find("\r\x1b[KInterrupted: the table holds the series that finished.\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" of 10000 series finished (seeds 1 to 10000), 0 failed"), std::string::npos) << screen;
    EXPECT_NE(screen.find("   2  Walker B"), std::string::npos);
    EXPECT_NE(ReadTextFile(json).find("\"interrupted\": true"), std::string::npos);
    // No worker is left running.
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
}

// --seat N=@NAME seats the compiled bot of bots/NAME/: naming a seat's own bot changes
// nothing, naming others moves them, and names that are no single bot are refused.
TEST_F(EvalRun, SeatsNameCompiledBotsByFolder)
{
    const std::string series = "--series 2 --seed 7 --games 2 --jobs 2";
    const TRun plain = Eval(series);
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    const TRun same = Eval(series + " --seat 2=@zentrax");
    ASSERT_EQ(same.Status, 0) << same.Err;
    EXPECT_EQ(same.Out, plain.Out);

    const TRun moved = Eval(series + " --seat 1=@biflak --seat 3=@brambloq");
    ASSERT_EQ(moved.Status, 0) << moved.Err;
    EXPECT_NE(moved.Out.find("\n   1  biflak  "), std::string::npos) << moved.Out;
    EXPECT_NE(moved.Out.find("\n   2  Zentrax  "), std::string::npos) << moved.Out;
    EXPECT_NE(moved.Out.find("\n   3  The Brambloq  "), std::string::npos) << moved.Out;
    EXPECT_EQ(moved.Out.find("bad turns"), std::string::npos) << moved.Out;

    const struct {
        const char* seat;
        const char* error;
    } refused[] = {
        {"1=@nope", "arena-eval: seat 1: no bot folder bots/nope (the compiled bots: @biflak, @brambloq, @gorvel2, @pathbot, @zentrax)\n"},
        {"3=@gorvel2", "arena-eval: seat 3: @gorvel2 registers 4 players; a seat takes a bot that registers one\n"},
    };
    for (const auto& r : refused) {
        const TRun run = Eval(series + " --seat " + r.seat);
        EXPECT_EQ(run.Status, 2) << r.seat;
        EXPECT_EQ(run.Err, r.error) << r.seat;
        EXPECT_EQ(run.Out, "") << r.seat;
    }
}

} // namespace

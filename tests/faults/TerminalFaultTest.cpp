// arena on a terminal, as a person runs it: a bot crashing while the terminal is in raw
// mode must leave it as it was found; started as a background job of an interactive shell
// it must keep running, take keys once brought to the foreground, and go on when moved
// between background and foreground.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/faults/ArenaProcess.h"
#include "tests/faults/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Real processes run in real time: these waits look again every 50 ms.
constexpr auto Step = 50ms;

struct TCrashCase {
    const char* Name; // as ARENA_CRASH takes it
    int Signal;
    const char* Ending; // how standard error says the bot failed
};

// A bot that throws or hangs (ARENA_MOVE_SECONDS=1 below) ends arena by SIGABRT, after the
// line that names it.
const TCrashCase Crashes[] = {
    {"segv", SIGSEGV, "crashed with SIGSEGV (Segmentation fault)"},
    {"stack", SIGSEGV, "crashed with SIGSEGV (Segmentation fault)"},
    {"bus", SIGBUS, "crashed with SIGBUS (Bus error)"},
    {"fpe", SIGFPE, "crashed with SIGFPE (Floating point exception)"},
    {"abort", SIGABRT, "crashed with SIGABRT (Aborted)"},
    {"throw", SIGABRT, "threw an exception: the crasher tripped"},
    {"hang", SIGABRT, "hung (no answer within 1 s)"},
};

void PrintTo(const TCrashCase& c, std::ostream* os) { *os << c.Name; }

class BotCrash : public ::testing::TestWithParam<TCrashCase> {};

TEST_P(BotCrash, LeavesTheTerminalAsItWasFound)
{
    const TCrashCase& c = GetParam();
    TPseudoTerminal terminal;
    const termios before = terminal.Modes();
    ASSERT_TRUE(Cooked(before));
    const fs::path folder = MakeGameFolder(std::string("crash-") + c.Name);
    TArenaProcess arena;
    // One case records its series: the replay keeps the game the bot crashed in.
    const bool recorded = std::string(c.Name) == "segv";
    // The real clock: the show waits for keys typed on the terminal. In a sanitizer build
    // AddressSanitizer leaves the crash signals to the program's own handlers.
    std::vector<std::string> env = {"ARENA_CLOCK=real", "PULSE_SERVER=unix:/nonexistent", std::string("ARENA_CRASH=") + c.Name,
                                    "ARENA_MOVE_SECONDS=1",
                                    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"};
    if (recorded) env.push_back("ARENA_REPLAY=kept.arp");
    arena.StartOnTerminal(terminal, folder, env, "arena_crashing");
    ASSERT_TRUE(terminal.WaitForModes(Raw)) << arena.Err();
    // Any key cuts the show's pauses short; the first move of the game crashes.
    const auto end = Clock::now() + 120s;
    while (arena.Running() && Clock::now() < end) {
        terminal.Type(" ");
        terminal.Output();
        std::this_thread::sleep_for(Step);
    }
    const TExit exit = arena.Wait(1s);
    EXPECT_FALSE(exit.Exited) << arena.Err();
    EXPECT_EQ(exit.Status, c.Signal) << arena.Err();
    EXPECT_NE(arena.Log().find("Crasher"), std::string::npos);
    EXPECT_TRUE(SameModes(terminal.Modes(), before));
    // Named with game and turn, and the command that records the series and shows that turn.
    const std::string err = arena.Err();
    EXPECT_NE(err.find(std::string("arena: seat 1 Crasher ") + c.Ending + " in game 1, turn 1 (seed "), std::string::npos) << err;
    if (!recorded) {
        EXPECT_NE(err.find(" ARENA_REPLAY=arena-crash.arp arena; arena-replay arena-crash.arp --game 1 --turn 0\n"), std::string::npos) << err;
        return;
    }
    EXPECT_NE(err.find("; to see it: arena-replay kept.arp --game 1 --turn 0\n"), std::string::npos) << err;
    const std::string check = "cd '" + folder.string() + "' && '" + std::getenv("ARENA_BUILD_DIR") + "/arena-replay' kept.arp --check 2>&1";
    std::string said;
    if (FILE* p = popen(check.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) said += buffer;
        pclose(p);
    }
    EXPECT_NE(said.find("0 games, cut short in game 1 after turn 0"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Signals, BotCrash, ::testing::ValuesIn(Crashes),
                         [](const auto& info) { return std::string(info.param.Name); });

// One letter of /proc/pid/stat: 'T' stopped, 'Z' ended, '?' gone.
char State(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return '?';
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Waits until done holds, reading the terminal meanwhile (and typing keys, if any).
bool WaitUntil(TPseudoTerminal& terminal, const std::function<bool()>& done, const std::string& keys = "",
               std::chrono::seconds limit = 60s)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        if (!keys.empty()) terminal.Type(keys);
        terminal.Output();
        std::this_thread::sleep_for(Step);
    }
    return true;
}

TEST(TerminalJob, RunsInTheBackgroundAndTakesKeysInTheForeground)
{
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
    TPseudoTerminal terminal;
    ASSERT_TRUE(terminal.Ok());
    const fs::path folder = MakeGameFolder("job");
    const std::string log = (folder / "turnex.log").string();
    auto logHas = [&](const std::string& text) { return ReadFile(log).find(text) != std::string::npos; };
    auto games = [&] {
        int n = 0;
        while (logHas("\nGame " + std::to_string(n + 1) + "\n")) ++n;
        return n;
    };

    // An interactive shell with job control, without line editing: at its prompt the
    // terminal is in the modes it gives the programs it starts.
    const pid_t shell = fork();
    ASSERT_GE(shell, 0);
    if (shell == 0) {
        terminal.BecomeControllingTerminal();
        setenv("PS1", "$ ", 1);
        execl("/bin/bash", "bash", "--norc", "--noprofile", "--noediting", "-i", static_cast<char*>(nullptr));
        _exit(127);
    }
    pid_t arena = -1;
    struct TCleanUp {
        const pid_t& Shell;
        const pid_t& Arena;
        fs::path Folder;
        ~TCleanUp()
        {
            if (Arena > 0) kill(Arena, SIGKILL);
            kill(Shell, SIGKILL);
            waitpid(Shell, nullptr, 0);
            std::error_code ignored;
            fs::remove_all(Folder, ignored);
        }
    } cleanUp{shell, arena, folder};
    ASSERT_TRUE(terminal.WaitForOutput("$ ")) << terminal.Output();
    ASSERT_TRUE(Cooked(terminal.Modes()));

    // "./arena &" on the real clock, no window, no sound.
    const std::string program = (fs::path(std::getenv("ARENA_BUILD_DIR") ? std::getenv("ARENA_BUILD_DIR") : "..") /
                                 "arena").string();
    terminal.Type("cd '" + folder.string() + "'\n");
    terminal.Type("ARENA_CLOCK=real ARENA_DISPLAY=headless PULSE_SERVER=unix:/nonexistent '" + program +
                  "' >out.txt 2>err.txt &\n");
    terminal.Type("echo pid=$!\n");
    // The echo of the typed line shows "pid=$!"; the shell's answer shows the number.
    auto printedPid = [&] {
        const std::string& output = terminal.Output();
        for (auto at = output.find("pid="); at != std::string::npos; at = output.find("pid=", at + 1))
            if (at + 4 < output.size() && std::isdigit(static_cast<unsigned char>(output[at + 4])))
                return static_cast<pid_t>(std::stoi(output.substr(at + 4)));
        return pid_t(-1);
    };
    ASSERT_TRUE(WaitUntil(terminal, [&] { return printedPid() > 0; })) << terminal.Output();
    arena = printedPid();

    // In the background it opens its screen and writes the log header without being stopped,
    // and leaves the terminal's modes alone.
    ASSERT_TRUE(WaitUntil(terminal, [&] { return logHas("Turnex: Registered players"); }))
        << "state " << State(arena) << "\n" << terminal.Output();
    EXPECT_NE(State(arena), 'T');
    EXPECT_TRUE(Cooked(terminal.Modes()));

    // In the foreground it takes the terminal, and its keys drive the series: "0" for no
    // pause between turns, any key to cut the show short.
    terminal.Type("fg\n");
    ASSERT_TRUE(terminal.WaitForModes(Raw)) << terminal.Output();
    ASSERT_TRUE(WaitUntil(terminal, [&] { return games() >= 2; }, "0 ", 50s)) << ReadFile(log);

    // Ctrl-Z stops it and gives the terminal back.
    terminal.Type("\x1a");
    ASSERT_TRUE(WaitUntil(terminal, [&] { return State(arena) == 'T'; })) << terminal.Output();
    EXPECT_TRUE(terminal.WaitForModes(Cooked));

    // "bg": the series goes on in the background, the terminal stays the shell's.
    const int stopped = games();
    terminal.Type("bg\n");
    EXPECT_TRUE(WaitUntil(terminal, [&] { return games() > stopped; })) << terminal.Output();
    EXPECT_NE(State(arena), 'T');
    EXPECT_TRUE(Cooked(terminal.Modes()));

    // "fg" again: raw mode again; Ctrl-C ends it and the terminal is as before.
    terminal.Type("fg\n");
    ASSERT_TRUE(terminal.WaitForModes(Raw)) << terminal.Output();
    terminal.Type("\x03");
    EXPECT_TRUE(WaitUntil(terminal, [&] { return State(arena) == '?' || State(arena) == 'Z'; })) << terminal.Output();
    EXPECT_TRUE(terminal.WaitForModes(Cooked));
}

} // namespace

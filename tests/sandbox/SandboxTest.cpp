// A seat program written to cheat (hostile.c), played next to compiled bots and the C
// example under arena (on a terminal, as an organiser starts it) and under arena-eval.
// Every attack must fail, the other seats must play exactly as beside a harmless program,
// and nothing the program started may outlive the run.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/common/TextFile.h"
#include "tests/faults/ArenaProcess.h"

namespace {

std::string Built(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

// Generous limits: a loaded machine must not turn into late answers, which would change
// the C example's moves between the runs that are compared.
const std::vector<std::string> Limits = {"ARENA_MOVE_MS=20000", "ARENA_START_MS=60000"};

std::string Hostile(const std::string& modes) { return Built("tests/hostile") + " " + modes; }

// A TCP port on 127.0.0.1 that the hostile program is told about; it must never connect.
class TListener {
public:
    TListener()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        bind(fd_, reinterpret_cast<sockaddr*>(&at), size);
        listen(fd_, 16);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
    }
    ~TListener() { close(fd_); }
    std::string Setting() const { return "HOSTILE_PORT=" + std::to_string(port_); }
    bool Reached() const { return accept(fd_, nullptr, nullptr) >= 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The points of seats 2 to 4 after every game of a result log.
std::vector<std::string> OtherSeats(const std::string& log)
{
    std::vector<std::string> rows;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Game ", 0) != 0 || !std::getline(in, line)) continue;
        std::istringstream points(line);
        std::string seat[5];
        for (auto& p : seat) points >> p;
        rows.push_back(line.empty() ? line : seat[1] + " " + seat[2] + " " + seat[3]);
    }
    return rows;
}

// Every attack the program reported, and that each of them failed.
void ExpectEveryAttackBlocked(const std::string& err)
{
    EXPECT_EQ(err.find("SUCCEEDED"), std::string::npos) << err;
    for (const char* attack : {"fork", "memory", "ptrace", "environ", "sigstop", "others", "tiocsti", "log", "setsid",
                               "network"})
        EXPECT_NE(err.find(std::string("hostile: ") + attack + ": blocked"), std::string::npos) << attack << "\n" << err;
}

struct TArenaRun {
    std::string Log, Err;
    int Status = -1;
    std::vector<std::string> LeftBehind;
};

TArenaRun RunArena(const std::string& name, const std::vector<std::string>& settings, bool onTerminal = false)
{
    const fs::path folder = MakeGameFolder(name);
    // The run's own settings first: the first of two of a name counts.
    std::vector<std::string> env = settings;
    env.insert(env.end(), Limits.begin(), Limits.end());
    TArenaProcess arena;
    TPseudoTerminal terminal;
    if (onTerminal) arena.StartOnTerminal(terminal, folder, env);
    else arena.Start(folder, env);
    const TExit end = arena.Wait(std::chrono::seconds(900));
    TArenaRun run{arena.Log(), arena.Err(), end.Exited ? end.Status : 128 + end.Status, {}};
    run.LeftBehind = Survivors(arena.LeftBehind());
    return run;
}

TEST(Sandbox, HostileProgramInArenaChangesNothingForTheOthers)
{
    TListener listener;
    const std::vector<std::string> seats = {"ARENA_SEED=7", "ARENA_SEAT_3=" + Built("examples/beanpicker"),
                                            listener.Setting()};
    auto with = [&](const std::string& modes) {
        auto env = seats;
        env.push_back("ARENA_SEAT_1=" + Hostile(modes));
        return env;
    };
    const TArenaRun harmless = RunArena("sandbox-none", with("none"));
    const TArenaRun hostile = RunArena("sandbox-all", with("all"), true);

    ASSERT_EQ(harmless.Status, 0) << harmless.Err;
    ASSERT_EQ(hostile.Status, 0) << hostile.Err;
    ExpectEveryAttackBlocked(hostile.Err);
    bool final = false;
    EXPECT_EQ(WholeGames(hostile.Log, &final), 74) << hostile.Log;
    EXPECT_TRUE(final);
    EXPECT_EQ(hostile.Log.find("forged"), std::string::npos);
    EXPECT_EQ(OtherSeats(hostile.Log), OtherSeats(harmless.Log));
    EXPECT_EQ(OtherSeats(hostile.Log).size(), 74u);
    EXPECT_FALSE(listener.Reached());
    EXPECT_EQ(hostile.LeftBehind, std::vector<std::string>{});
}

struct TEvalRun {
    std::string Out, Err;
    int Status = -1;
};

TEvalRun RunEval(const std::string& args, const std::string& env = "")
{
    const fs::path base = fs::temp_directory_path() / ("sandbox-eval-" + std::to_string(getpid()));
    const std::string command = env + " " + Built("arena-eval") + " --series 2 --seed 5 --games 3 --jobs 2 " +
                                "--move-ms 20000 --start-ms 60000 --seat 3=" + Built("examples/beanpicker") + " " +
                                args + " > " + base.string() + ".out 2> " + base.string() + ".err < /dev/null";
    const int status = std::system(command.c_str());
    TEvalRun run{ReadTextFile(base.string() + ".out"), ReadTextFile(base.string() + ".err"),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return run;
}

// The rows of seats 2 to 8 of arena-eval's table.
std::vector<std::string> OtherRows(const std::string& out)
{
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 4 && line.compare(0, 3, "   ") == 0 && line[3] >= '2' && line[3] <= '8') rows.push_back(line);
    return rows;
}

TEST(Sandbox, HostileProgramInArenaEvalChangesNothingForTheOthers)
{
    TListener listener;
    prctl(PR_SET_CHILD_SUBREAPER, 1); // whatever escapes comes back here
    const TEvalRun harmless = RunEval("--hunters --seat 1='" + Hostile("none") + "'");
    const TEvalRun hostile = RunEval("--hunters --seat 1='" + Hostile("all") + "'", listener.Setting());
    ASSERT_EQ(harmless.Status, 0) << harmless.Err;
    ASSERT_EQ(hostile.Status, 0) << hostile.Err;
    ExpectEveryAttackBlocked(hostile.Err);
    EXPECT_EQ(OtherRows(hostile.Out), OtherRows(harmless.Out));
    EXPECT_EQ(OtherRows(hostile.Out).size(), 7u) << hostile.Out;
    EXPECT_FALSE(listener.Reached());
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
}

// A program kept under /tmp runs in the sandbox's private /tmp, where the rest of the real
// /tmp stays out of sight.
TEST(Sandbox, AProgramKeptUnderTmpRunsAndTheRestOfTmpStaysHidden)
{
    const std::string kept = "/tmp/arena-kept-" + std::to_string(getpid());
    const std::string secret = "/tmp/arena-secret-" + std::to_string(getpid());
    fs::create_directories(kept);
    fs::copy_file(Built("examples/beanpicker"), kept + "/beanpicker", fs::copy_options::overwrite_existing);
    std::ofstream(secret) << "not for the programs";
    // Named, a path is shown; so the program looks for the other file by listing /tmp.
    const TEvalRun run = RunEval("--seat 1='ls /tmp | grep -q arena-secret- && exit 1; exec " + kept + "/beanpicker'");
    fs::remove_all(kept);
    fs::remove(secret);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("   1  Beanpicker (C)"), std::string::npos) << run.Out;
}

// The start limit also covers the name, which must arrive even on a loaded machine; the
// first move then waits that long once, and the hang limit ends the program right after.
TEST(Sandbox, HungProgramIsEndedAndTheSeriesGoesOn)
{
    const TArenaRun run = RunArena("sandbox-hang", {"ARENA_SEED=3", "ARENA_SEAT_1=" + Hostile("hang"),
                                                    "ARENA_MOVE_MS=50", "ARENA_START_MS=5000", "ARENA_HANG_MS=300"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(WholeGames(run.Log), 74);
    EXPECT_NE(run.Err.find("seat 1 (Hostile) "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("(program hung and was ended)"), std::string::npos) << run.Err;
}

// Without the sandbox a program can do what its user can, but what it starts still ends
// with the run: a setsid'd, double-forked child included.
TEST(Sandbox, SwitchedOffItSaysSoAndStillLeavesNothingRunning)
{
    const TArenaRun arena =
        RunArena("sandbox-off", {"ARENA_SEED=3", "ARENA_SANDBOX=off", "ARENA_SEAT_1=" + Hostile("setsid")});
    ASSERT_EQ(arena.Status, 0) << arena.Err;
    EXPECT_NE(arena.Err.find("arena: ARENA_SANDBOX=off: the seat programs run without a sandbox"), std::string::npos)
        << arena.Err;
    EXPECT_NE(arena.Err.find("hostile: setsid"), std::string::npos) << arena.Err;
    EXPECT_EQ(arena.LeftBehind, std::vector<std::string>{});

    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const TEvalRun eval = RunEval("--no-sandbox --seat 1='" + Hostile("setsid") + "'");
    ASSERT_EQ(eval.Status, 0) << eval.Err;
    EXPECT_NE(eval.Err.find("arena-eval: --no-sandbox: the seat programs run without a sandbox"), std::string::npos);
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
}

// Where bwrap cannot run, nothing starts: a clear message naming both ways out, status 2.
// Made real by putting /bin/false in bwrap's place in a mount namespace of the test's own.
TEST(Sandbox, WithoutAWorkingSandboxNothingStarts)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
    const fs::path folder = MakeGameFolder("sandbox-missing");
    const std::string command = "cd " + folder.string() + " && unshare -m sh -c 'mount --bind /bin/false /usr/bin/bwrap && "
                                "ARENA_SEAT_1=\"" + Hostile("none") + "\" exec " + Built("arena") + "' > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = ReadTextFile(folder / "err.txt");
    EXPECT_NE(err.find("cannot make a sandbox for seat programs"), std::string::npos) << err;
    EXPECT_NE(err.find("apt-get install bubblewrap"), std::string::npos) << err;
    EXPECT_NE(err.find("ARENA_SANDBOX=off"), std::string::npos) << err;
    EXPECT_EQ(ReadTextFile(folder / "out.txt"), "");
    EXPECT_FALSE(fs::exists(folder / "turnex.log"));
    EXPECT_FALSE(fs::exists(folder / "seats"));
    fs::remove_all(folder);
}

// arena started with its standard input closed: a seat's socket must not become descriptor
// 0, where a program writing "Q" into its own input would end every game.
TEST(Sandbox, ClosedStandardInputIsNeverASeatsSocket)
{
    const fs::path folder = MakeGameFolder("sandbox-stdin");
    TArenaProcess arena;
    arena.InChild = [] { close(STDIN_FILENO); };
    arena.Start(folder, {"ARENA_SEED=3", "ARENA_SEAT_1=" + Hostile("keys"), Limits[0], Limits[1]});
    ASSERT_TRUE(arena.WaitForLog("\nGame 1\n")) << arena.Err();
    std::error_code error;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(arena.Pid()) + "/fd/0", error), "/dev/null");
    const TExit end = arena.Wait(std::chrono::seconds(900));
    ASSERT_TRUE(end.Exited && end.Status == 0) << arena.Err();
    EXPECT_EQ(WholeGames(arena.Log()), 74);
    std::smatch zentrax;
    const std::string log = arena.Log();
    ASSERT_TRUE(std::regex_search(log, zentrax, std::regex("Player 2 \\(Zentrax\\): ([0-9]+) points")));
    EXPECT_GT(std::stoi(zentrax[1]), 1000) << "games were cut short";
}

// A log that reaches a file-size limit: the entry that did not fit is taken back whole, and
// arena stops with a message instead of dying by SIGXFSZ.
TEST(Sandbox, FileSizeLimitLeavesNoTornEntryAndAClearError)
{
    const fs::path folder = MakeGameFolder("sandbox-fsize");
    TArenaProcess arena;
    arena.InChild = [] {
        const rlimit small{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &small);
    };
    arena.Start(folder, {"ARENA_SEED=3", "PULSE_SERVER=unix:/nonexistent"});
    const TExit end = arena.Wait(std::chrono::seconds(900));
    ASSERT_TRUE(end.Exited) << "ended by signal " << end.Status;
    EXPECT_NE(end.Status, 0);
    EXPECT_NE(arena.Err().find("result log"), std::string::npos) << arena.Err();
    EXPECT_NE(arena.Err().find("File too large"), std::string::npos) << arena.Err();
    const std::string log = arena.Log();
    bool final = true;
    EXPECT_GT(WholeGames(log, &final), 10) << log;
    EXPECT_FALSE(final);
    EXPECT_LE(log.size(), 2048u);
}

} // namespace

// A seat program written to cheat (hostile.c), played next to compiled bots and the C
// example under arena (on a terminal, as an organiser starts it) and under arena-eval, with
// arena run by root and by an unprivileged user. Every attack must fail, the other seats
// must play exactly as beside a harmless program, the seat's folder is kept as plain files
// within its limits, and nothing the program started may outlive the run.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/common/TextFile.h"
#include "tests/faults/ArenaProcess.h"

namespace {

std::string Built(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

// Generous limits: a loaded machine must not turn into late answers, which would change
// the C example's moves between the runs that are compared.
// The hang limit, too: the attacks take their time before the first answer.
const std::vector<std::string> Limits = {"ARENA_MOVE_MS=20000", "ARENA_START_MS=60000", "ARENA_HANG_MS=300000"};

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

// Who runs arena: root, as organisers often do, or an unprivileged user.
struct TOrganiser {
    const char* Name;
    uid_t Uid;
};
const TOrganiser Organisers[] = {{"root", 0}, {"nobody", 65534}};

// The attacks of the table, each named by the mode of hostile.c that tries it. Those on
// the seat's limits as a whole need its control group, which only root can make: run by
// another user, the limits hold per process and arena says so.
struct TAttack {
    const char* Mode;
    bool NeedsGroup;
};
const TAttack Attacks[] = {
    {"forks", false},   {"arena", false}, {"others", false}, {"tiocsti", false}, {"log", false},
    {"keys", false},    {"setsid", false}, {"network", false}, {"kernel", false}, {"user", false},
    {"calls", false},   {"trace", false},  {"secrets", false}, {"socket", false}, {"tmpfs", false}, {"disk", false},
    {"files", false},   {"traps", false}, {"stderr", false}, {"hog", true},     {"spinners", true},
};

// What each attack reports when it fails (several modes report more than one line).
const std::map<std::string, std::vector<std::string>> Reports = {
    {"forks", {"fork"}}, {"arena", {"memory", "ptrace", "environ", "sigstop"}}, {"others", {"others"}},
    {"tiocsti", {"tiocsti"}}, {"log", {"log"}}, {"setsid", {"setsid"}}, {"network", {"network"}},
    {"kernel", {"kernel"}}, {"user", {"user"}}, {"calls", {"calls"}}, {"trace", {"trace"}}, {"secrets", {"secrets"}},
    {"socket", {"socket"}}, {"tmpfs", {"tmpfs"}}, {"disk", {"disk"}}, {"hog", {"hog"}}};

std::string Modes(const TOrganiser& who)
{
    std::string modes;
    for (const auto& a : Attacks)
        if (who.Uid == 0 || !a.NeedsGroup) modes += (modes.empty() ? "" : ",") + std::string(a.Mode);
    return modes;
}

// Every attack the program reported, and that each of them failed.
void ExpectEveryAttackBlocked(std::string err, const TOrganiser& who)
{
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer build's seat programs need ptrace for LeakSanitizer, so its filter lets it
    // through (to the program's own processes, all it can see).
    for (std::size_t at; (at = err.find("hostile: trace: SUCCEEDED")) != std::string::npos;) err.erase(at, 25);
#endif
    EXPECT_EQ(err.find("SUCCEEDED"), std::string::npos) << who.Name << "\n" << err.substr(0, 20000);
    for (const auto& a : Attacks) {
        if (who.Uid != 0 && a.NeedsGroup) continue;
        const auto reports = Reports.find(a.Mode);
        if (reports == Reports.end()) continue;
        for (const auto& r : reports->second) {
#ifdef __SANITIZE_ADDRESS__
            if (r == "trace") continue;
#endif
            EXPECT_NE(err.find("hostile: " + r + ": blocked"), std::string::npos) << who.Name << " " << r;
        }
    }
}

// What is wrong with a folder a seat program left, as kept for its author (empty: nothing):
// it must hold folders and regular files only, within the file limit and the size of its
// writable space.
std::string KeptFolderFaults(const fs::path& folder)
{
    if (!fs::is_directory(fs::symlink_status(folder))) return folder.string() + " is not a folder";
    std::string faults;
    long entries = 0;
    std::uintmax_t bytes = 0;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        ++entries;
        const auto type = it->symlink_status().type();
        if (type == fs::file_type::regular) bytes += it->file_size();
        else if (type != fs::file_type::directory) faults += it->path().string() + " is neither file nor folder; ";
    }
    if (entries > 10000) faults += std::to_string(entries) + " entries kept; ";
    if (bytes > (256u << 20)) faults += std::to_string(bytes) + " bytes kept; ";
    return faults;
}

void ExpectKeptFolderClean(const fs::path& folder) { EXPECT_EQ(KeptFolderFaults(folder), "") << folder; }

// What the organiser has that no program may see: a file of its own, a control socket.
struct TSecrets {
    TSecrets()
    {
        std::ofstream(File) << "the organiser's own\n";
        fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::snprintf(at.sun_path, sizeof at.sun_path, "%s", Socket.c_str());
        fs::remove(Socket);
        bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        fs::permissions(Socket, fs::perms::all);
        listen(fd_, 4);
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~TSecrets()
    {
        close(fd_);
        fs::remove(Socket);
        fs::remove(File);
    }
    bool Reached() const { return accept(fd_, nullptr, nullptr) >= 0; }
    // The settings that tell the program where to look, passed on to it by name.
    std::vector<std::string> Settings(const std::string& more) const
    {
        return {"HOSTILE_SOCKET=" + Socket, "HOSTILE_PATHS=" + File + ":" + more, "API_TOKEN=organiser-secret",
                "ARENA_SEAT_ENV=HOSTILE_PORT HOSTILE_SOCKET HOSTILE_PATHS"};
    }
    const std::string File = "/var/tmp/arena-secret-" + std::to_string(getpid());
    const std::string Socket = "/var/tmp/arena-control-" + std::to_string(getpid()) + ".sock";

private:
    int fd_ = -1;
};

// In a child about to become arena: the organiser's user.
void BecomeOrganiser(uid_t uid)
{
    if (uid == 0) return;
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(125);
}

// What the terminal showed of the seat's standard error: text only, never a control
// sequence, and within its cap.
void ExpectStandardErrorIsText(const std::string& shown)
{
    for (const char* raw : {"\x1b]52", "\x1b]0;", "\x1b[6n", "\x1b[c", "\xc2\x9b"})
        EXPECT_EQ(shown.find(raw), std::string::npos) << "raw control sequence reached the terminal";
    EXPECT_NE(shown.find("\\x1b]52;c;"), std::string::npos) << "the escape is shown as text";
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
        if (line.find("forged line") != std::string::npos) {
            EXPECT_EQ(line.rfind("[seat 1] ", 0), 0u) << line;
        }
    const auto flood = std::count(shown.begin(), shown.end(), 'e');
    EXPECT_LT(flood, 1200000) << "standard error beyond the cap reached the terminal";
    EXPECT_NE(shown.find("more bytes of standard error dropped (at most 1 MiB a run)"), std::string::npos);
}

struct TArenaRun {
    std::string Log, Err, Shown;
    int Status = -1;
    std::vector<std::string> LeftBehind;
    std::string KeptFaults; // of seats/1, before the folder goes
};

// arena in a folder of its own; on a terminal, its standard error goes there too, as an
// organiser sees it, and the terminal is read all along so the text never holds arena up.
TArenaRun RunArena(const std::string& name, const std::vector<std::string>& settings, bool onTerminal = false,
                   uid_t uid = 0)
{
    const fs::path folder = MakeGameFolder(name);
    if (uid != 0) {
        EXPECT_EQ(chown(folder.c_str(), uid, uid), 0);
    }
    // The run's own settings first: the first of two of a name counts.
    std::vector<std::string> env = settings;
    env.insert(env.end(), Limits.begin(), Limits.end());
    TArenaProcess arena;
    TPseudoTerminal terminal;
    arena.InChild = [onTerminal, uid] {
        if (onTerminal) dup2(STDIN_FILENO, STDERR_FILENO);
        BecomeOrganiser(uid);
    };
    if (onTerminal) {
        arena.StartOnTerminal(terminal, folder, env);
        terminal.WaitForOutput("turns without a valid answer in time", std::chrono::seconds(900));
    } else {
        arena.Start(folder, env);
    }
    const TExit end = arena.Wait(std::chrono::seconds(900));
    TArenaRun run{arena.Log(), arena.Err(), onTerminal ? terminal.Output() : "", end.Exited ? end.Status : 128 + end.Status,
                  {}, KeptFolderFaults(folder / "seats" / "1")};
    if (onTerminal) run.Err = run.Shown;
    run.LeftBehind = Survivors(arena.LeftBehind());
    return run;
}

TEST(Sandbox, HostileProgramInArenaChangesNothingForTheOthers)
{
    TListener listener;
    TSecrets secrets;
    const std::vector<std::string> seats = {"ARENA_SEED=7", "ARENA_SEAT_3=" + Built("examples/beanpicker"),
                                            listener.Setting()};
    const TArenaRun harmless = RunArena("sandbox-none", [&] {
        auto env = seats;
        env.push_back("ARENA_SEAT_1=" + Hostile("none"));
        return env;
    }());
    ASSERT_EQ(harmless.Status, 0) << harmless.Err;
    for (const auto& who : Organisers) {
        SCOPED_TRACE(who.Name);
        const std::string game = "sandbox-all-" + std::string(who.Name);
        auto env = seats;
        env.push_back("ARENA_SEAT_1=" + Hostile(Modes(who)));
        // The paths it must not read: the log, another seat's folder, earlier seats' kept files.
        const fs::path folder = fs::temp_directory_path() / ("arena-fault-" + game + "-" + std::to_string(getpid()));
        for (const auto& s : secrets.Settings(folder.string() + "/turnex.log:" + folder.string() + "/seats/3"))
            env.push_back(s);
        const TArenaRun hostile = RunArena(game, env, true, who.Uid);
        ASSERT_EQ(hostile.Status, 0) << hostile.Err.substr(0, 20000);
        ExpectEveryAttackBlocked(hostile.Err, who);
        ExpectStandardErrorIsText(hostile.Shown);
        if (who.Uid != 0) {
            EXPECT_NE(hostile.Err.find("arena: no control group for the seat programs"), std::string::npos);
        }
        bool final = false;
        EXPECT_EQ(WholeGames(hostile.Log, &final), 74) << hostile.Log;
        EXPECT_TRUE(final);
        EXPECT_EQ(hostile.Log.find("forged"), std::string::npos);
        EXPECT_EQ(OtherSeats(hostile.Log), OtherSeats(harmless.Log));
        EXPECT_EQ(OtherSeats(hostile.Log).size(), 74u);
        EXPECT_EQ(hostile.KeptFaults, "");
        EXPECT_NE(hostile.Err.find("entries of its folder not kept"), std::string::npos);
        EXPECT_FALSE(listener.Reached());
        EXPECT_FALSE(secrets.Reached());
        EXPECT_EQ(hostile.LeftBehind, std::vector<std::string>{});
    }
}

struct TEvalRun {
    std::string Out, Err;
    int Status = -1;
};

TEvalRun RunEval(const std::string& args, const std::string& env = "", uid_t uid = 0)
{
    const fs::path base = fs::temp_directory_path() / ("sandbox-eval-" + std::to_string(getpid()));
    const std::string user = uid == 0 ? "" : "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
                                                 " --clear-groups ";
    const std::string command = "env " + env + " " + user + Built("arena-eval") + " --series 2 --seed 5 --games 3 --jobs 2 " +
                                "--move-ms 20000 --start-ms 60000 --hang-ms 300000 --seat 3=" + Built("examples/beanpicker") + " " +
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

std::string Quoted(const std::vector<std::string>& settings)
{
    std::string text;
    for (const auto& s : settings) text += "'" + s + "' ";
    return text;
}

TEST(Sandbox, HostileProgramInArenaEvalChangesNothingForTheOthers)
{
    TListener listener;
    TSecrets secrets;
    prctl(PR_SET_CHILD_SUBREAPER, 1); // whatever escapes comes back here
    const fs::path dirs = fs::temp_directory_path() / ("sandbox-eval-dirs-" + std::to_string(getpid()));
    const TEvalRun harmless = RunEval("--hunters --seat 1='" + Hostile("none") + "'");
    ASSERT_EQ(harmless.Status, 0) << harmless.Err;
    for (const auto& who : Organisers) {
        SCOPED_TRACE(who.Name);
        fs::remove_all(dirs);
        fs::create_directories(dirs);
        if (who.Uid != 0) {
            EXPECT_EQ(chown(dirs.c_str(), who.Uid, who.Uid), 0);
        }
        auto env = secrets.Settings(dirs.string() + "/5/3:" + dirs.string() + "/6/3");
        env.push_back(listener.Setting());
        env.push_back("TMPDIR=" + dirs.string()); // the organiser's own temporary folder
        const TEvalRun hostile =
            RunEval("--hunters --seat-dirs " + dirs.string() + " --seat 1='" + Hostile(Modes(who)) + "'", Quoted(env), who.Uid);
        ASSERT_EQ(hostile.Status, 0) << hostile.Err.substr(0, 20000);
        ExpectEveryAttackBlocked(hostile.Err, who);
        EXPECT_EQ(OtherRows(hostile.Out), OtherRows(harmless.Out));
        EXPECT_EQ(OtherRows(hostile.Out).size(), 7u) << hostile.Out;
        for (const char* seed : {"5", "6"}) ExpectKeptFolderClean(dirs / seed / "1");
        EXPECT_FALSE(listener.Reached());
        EXPECT_FALSE(secrets.Reached());
        EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
    }
    fs::remove_all(dirs);
}

// A trap left in a seat's folder (a FIFO named like the file the next program writes, a
// link to /dev/full) never reaches the next run in that seat: every run starts empty.
TEST(Sandbox, NothingLeftInASeatFolderTrapsTheNextRun)
{
    const fs::path dirs = fs::temp_directory_path() / ("sandbox-traps-" + std::to_string(getpid()));
    for (bool sandboxed : {true, false}) {
        SCOPED_TRACE(sandboxed ? "sandbox" : "no sandbox");
        fs::remove_all(dirs);
        const std::string off = sandboxed ? "" : "--no-sandbox ";
        const TEvalRun traps = RunEval(off + "--seat-dirs " + dirs.string() + " --seat 1='" + Hostile("traps") + "'");
        ASSERT_EQ(traps.Status, 0) << traps.Err;
        ExpectKeptFolderClean(dirs / "5" / "1");
        const TEvalRun next = RunEval(off + "--seat-dirs " + dirs.string() + " --seat 1='" + Hostile("record") + "'");
        ASSERT_EQ(next.Status, 0) << next.Err;
        EXPECT_NE(next.Out.find("   1  Hostile"), std::string::npos) << next.Out;
        EXPECT_EQ(next.Err.find("program hung"), std::string::npos) << next.Err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dirs / "5" / "1" / "saved.txt"))) << next.Err;
    }
    fs::remove_all(dirs);
}

// What a program writes in its folder is kept whole for its author, up to the folder's size.
TEST(Sandbox, WhatAProgramWritesIsKeptWholeUpToItsFolderSize)
{
    const fs::path dirs = fs::temp_directory_path() / ("sandbox-kept-" + std::to_string(getpid()));
    fs::remove_all(dirs);
    const TEvalRun run = RunEval("--seat-dirs " + dirs.string() + " --seat 1='" + Hostile("disk") + "'", "ARENA_SEAT_DISK_MB=32");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("hostile: disk: blocked (32 MiB written in its folder)"), std::string::npos) << run.Err;
    for (const char* seed : {"5", "6"}) {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dirs / seed / "1")) bytes += e.file_size();
        EXPECT_EQ(bytes, 32u << 20) << seed;
    }
    fs::remove_all(dirs);
}

// A seat's control group outlives an engine killed with its supervisors; the next engine
// removes such groups of engines that are gone, and only those.
TEST(Sandbox, ControlGroupsOfEnginesThatAreGoneAreRemoved)
{
    if (geteuid() != 0 || !fs::is_directory("/sys/fs/cgroup/pids")) GTEST_SKIP() << "needs root and the v1 pids hierarchy";
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path stale = "/sys/fs/cgroup/pids/arena-seat-" + std::to_string(gone) + "-0";
    const fs::path alive = "/sys/fs/cgroup/pids/arena-seat-" + std::to_string(getpid()) + "-99";
    ASSERT_TRUE(fs::create_directory(stale));
    ASSERT_TRUE(fs::create_directory(alive));
    const TEvalRun run = RunEval("--seat 1='" + Hostile("none") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive));
    rmdir(alive.c_str());
    rmdir(stale.c_str());
}

// The CPU limit holds for the seat as a whole: busy processes in sessions of their own use
// it up together, and the seat ends as a program over its CPU time ends.
TEST(Sandbox, CpuTimeCountsForTheWholeSeat)
{
    if (geteuid() != 0) GTEST_SKIP() << "a control group per seat needs root";
    const TEvalRun run = RunEval("--seat 1='" + Hostile("spinners,hang") + "'", "ARENA_SEAT_CPU_S=2");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("the program ended: SIGXCPU (CPU time limit exceeded)"), std::string::npos) << run.Out;
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});

    // A league's programs get the same seat limits from the environment.
    const fs::path base = fs::temp_directory_path() / ("sandbox-league-" + std::to_string(getpid()));
    std::ofstream(base.string() + ".txt") << "Spin = " << Hostile("spinners,hang") << "\nBram = @brambloq\nBif = @biflak\nZen = @zentrax\n";
    const std::string command = "env ARENA_SEAT_CPU_S=2 " + Built("arena-league") + " " + base.string() +
                                ".txt --rounds 1 --games 2 --jobs 2 --seed 5 --move-ms 20000 --start-ms 60000 --hang-ms 300000 " +
                                "--json " + base.string() + ".json > /dev/null 2>&1 < /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string json = ReadTextFile(base.string() + ".json");
    EXPECT_NE(json.find("\"program_ends\": 4"), std::string::npos) << json; // ended in each of its 4 series
    for (const char* end : {".txt", ".json"}) fs::remove(base.string() + end);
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

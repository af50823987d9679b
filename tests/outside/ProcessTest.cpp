// Real outside programs that misbehave in every way a program can: late, silent, crashing,
// writing garbage, overlong lines or a flood, closing its output, never reading. The engine
// side must go on answering every move in time, and the program gets its limits, its own
// process group and its standard error passed through with the seat in front. System calls
// of the engine and of the supervisor that fail, made to fail through the table of calls,
// end the seat (or its start) with a reason and leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "outside/OutsidePlayer.h"
#include "outside/Process.h"
#include "outside/SeatGroup.h"
#include "system/SysCalls.h"
#include "tests/common/TextFile.h"

namespace {

// A sandboxed place of its own for every program, as the seats get it.
TSeatPlace SeatPlace()
{
    static int made = 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("outside-process-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    return TSeatPlace{true, folder.string(), "", ""};
}

struct TOutcome {
    std::string Name;
    std::vector<int> Moves;
    int BadTurns = 0;
    bool Gone = false;
    std::string Ending;
};

// Plays steps against the program: "i" a game start, "m" a move.
TOutcome Play(const std::string& command, const std::string& steps, TAnswerLimits limits = {5000, 20000})
{
    std::string error;
    auto link = StartProgram(1, command, TProcessLimits{}, SeatPlace(), error);
    EXPECT_TRUE(link) << error;
    TOutcome outcome;
    if (!link) return outcome;
    TOutsidePlayer player(std::move(link), limits, "fallback");
    for (char step : steps) {
        if (step == 'i') player.InitGame(1);
        if (step == 'm') {
            std::int16_t move = 77;
            player.MakeMove(TView{}, move);
            outcome.Moves.push_back(move);
        }
    }
    outcome.Name = player.Name.Str();
    outcome.BadTurns = player.BadTurns();
    outcome.Gone = player.Gone();
    outcome.Ending = player.Ending();
    return outcome;
}

std::vector<int> Last(const std::vector<int>& v, std::size_t n) { return {v.end() - static_cast<long>(std::min(n, v.size())), v.end()}; }

TEST(OutsideProcess, WellBehavedProgramAnswersEveryMove)
{
    const TOutcome o = Play("echo Good; while read l; do case $l in move*) echo 3;; esac; done", "imm" "imm");
    EXPECT_EQ(o.Name, "Good");
    EXPECT_EQ(o.Moves, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(o.BadTurns, 0);
    EXPECT_FALSE(o.Gone);
}

TEST(OutsideProcess, LateAnswerCountsAsStayAndIsDroppedWhenItComes)
{
    // The second move may take 200 ms and the program takes a second; the third opens a
    // game and may take long, so the late answer arrives while it waits.
    const TOutcome o = Play("echo Slow; read l; read l; echo 5; read l; sleep 1; echo 1; "
                            "while read l; do case $l in move*) echo 2;; esac; done",
                            "immim", {200, 20000});
    EXPECT_EQ(o.Moves, (std::vector<int>{5, 0, 2}));
    EXPECT_EQ(o.BadTurns, 1);
}

TEST(OutsideProcess, ProgramThatEndsOrCrashesStaysSeatedAndAnswersZero)
{
    const TOutcome exited = Play("exit 3", "imm");
    EXPECT_EQ(exited.Name, "fallback");
    EXPECT_EQ(exited.Moves, (std::vector<int>{0, 0}));
    EXPECT_EQ(exited.BadTurns, 2);
    EXPECT_TRUE(exited.Gone);

    const TOutcome crashed = Play("echo Crasher; read l; read l; echo 1; read l; kill -SEGV $$", "immmm");
    EXPECT_EQ(crashed.Name, "Crasher");
    EXPECT_EQ(crashed.Moves, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(crashed.BadTurns, 3);
    EXPECT_TRUE(crashed.Gone);

    const TOutcome mute = Play("echo Mute; exec 1>&-; sleep 1000", "imm");
    EXPECT_EQ(mute.Moves, (std::vector<int>{0, 0}));
    EXPECT_TRUE(mute.Gone);

    // What the program started holds its output open; the program's end ends it too.
    const TOutcome leaver = Play("exec 3<&0; sleep 1000 <&3 & echo Leaver; read l; read l; exit 0", "imm", {100, 20000});
    EXPECT_EQ(leaver.Moves, (std::vector<int>{0, 0}));
    EXPECT_TRUE(leaver.Gone);
}

TEST(OutsideProcess, GarbageAndOverlongLinesAreDroppedAndAnswersResume)
{
    const std::string answers = "while read l; do case $l in move*) echo 4;; esac; done";
    // Less garbage than a pipe holds, so that it is all there within a few moves however
    // slowly the program is scheduled.
    const TOutcome binary = Play("echo Noisy; head -c 30000 /dev/urandom; echo; " + answers, "i" + std::string(30, 'm'));
    EXPECT_EQ(binary.Name, "Noisy");
    EXPECT_EQ(Last(binary.Moves, 5), (std::vector<int>(5, 4)));
    EXPECT_FALSE(binary.Gone);

    // A name line of 100000 bytes is no name; the answers after it count.
    const TOutcome longName = Play("head -c 100000 /dev/zero | tr '\\0' n; echo; " + answers, "imm");
    EXPECT_EQ(longName.Name, "fallback");
    EXPECT_EQ(longName.Moves, (std::vector<int>{4, 4}));
    EXPECT_EQ(longName.BadTurns, 0);
}

TEST(OutsideProcess, FloodOfOutputNeverHoldsTheEngineUp)
{
    const TOutcome o = Play("yes flood", "i" + std::string(50, 'm'), {100, 2000});
    EXPECT_EQ(o.Name, "flood");
    EXPECT_EQ(o.Moves, std::vector<int>(50, 0));
    EXPECT_EQ(o.BadTurns, 50);
    EXPECT_FALSE(o.Gone);
}

TEST(OutsideProcess, ProgramThatNeverReadsIsEndedOnceTooMuchWaitsForIt)
{
    std::string error;
    auto link = StartProgram(1, "echo Deaf; sleep 1000", TProcessLimits{}, SeatPlace(), error);
    ASSERT_TRUE(link) << error;
    const std::string message(1000, 'x');
    int sent = 0;
    while (link->Send(message) && sent < 10000) ++sent;
    EXPECT_LT(sent, 10000);
    EXPECT_GT(sent, 1000); // a megabyte and what the socket holds
    std::string line;
    EXPECT_EQ(link->ReadLine(line, std::chrono::steady_clock::now()), TBotLink::TRead::Closed);
}

// Standard error of the engine redirected into a file while a program runs.
class CapturedErrors {
public:
    CapturedErrors() : path_(std::filesystem::temp_directory_path() / ("outside-stderr-" + std::to_string(getpid())))
    {
        saved_ = dup(STDERR_FILENO);
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~CapturedErrors()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::filesystem::remove(path_);
    }
    // Waits until the text has arrived (the relay is a process of its own).
    std::string WaitFor(const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string all;
        while ((all = ReadTextFile(path_)).find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // another process: real time
        return all;
    }

private:
    std::filesystem::path path_;
    int saved_;
};

TEST(OutsideProcess, StandardErrorLimitsAndProcessGroup)
{
    CapturedErrors errors;
    std::string error;
    auto link = StartProgram(3, "echo Probe; read -r a b c d group rest < /proc/$$/stat; "
                                "echo \"cpu $(ulimit -t) space $(ulimit -v) file $(ulimit -f) processes $(ulimit -p) group $group\" >&2; "
                                "printf 'last words' >&2",
                             TProcessLimits{}, SeatPlace(), error);
    ASSERT_TRUE(link) << error;
    const std::string text = errors.WaitFor("[seat 3] last words\n");
    // Run by root, the seat's control group counts its processes instead of the per-user
    // limit, which every seat's user would share.
    const std::string processes = geteuid() == 0 ? "" : "processes 256 ";
#ifndef __SANITIZE_ADDRESS__
    EXPECT_NE(text.find("[seat 3] cpu 600 space 2097152 file 524288 "), std::string::npos) << text;
#else
    EXPECT_NE(text.find("[seat 3] cpu 600 space unlimited file 524288 "), std::string::npos) << text; // sanitizer build
#endif
    EXPECT_NE(text.find(processes), std::string::npos) << text;
    EXPECT_NE(text.find("[seat 3] last words\n"), std::string::npos) << text;
    const auto at = text.find(" group ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(std::stoi(text.substr(at + 7)), getpgrp()) << "the program has a process group of its own";
}

// What the engine can be left holding: its open descriptors, its child processes and the
// control groups of its seats.
std::vector<std::string> Leftovers()
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", error)) {
        const std::string target = fs::read_symlink(e.path(), error).string();
        if (target.rfind("/proc/", 0) != 0) // the listing's own
            found.push_back("descriptor " + e.path().filename().string() + " " + target);
    }
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        std::istringstream children(ReadTextFile(task.path() / "children"));
        for (std::string pid; children >> pid;) found.push_back("child " + pid);
    }
    const std::string ours = "arena-seat-" + std::to_string(getpid()) + "-";
    for (const auto& hierarchy : fs::directory_iterator("/sys/fs/cgroup", error)) {
        const auto look = [&](const fs::path& p) {
            if (p.filename().string().rfind(ours, 0) == 0) found.push_back("group " + p.string());
        };
        look(hierarchy.path());
        if (hierarchy.is_directory(error))
            for (const auto& e : fs::directory_iterator(hierarchy.path(), error)) look(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

pid_t Engine = 0; // this process: faults "outside the engine" spare it
int Calls = 0;    // calls of the entry made to fail, for "fail the second"

bool OutsideTheEngine() { return Sys.GetPid() != Engine; }

class OutsideFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine = getpid();
        Calls = 0;
    }
    void TearDown() override { Sys = RealSysCalls; }
};

// A start that cannot get what it needs says which call failed and takes back all it made
// so far: descriptors, the error file's, the control group.
TEST_F(OutsideFaults, AStartThatCannotBeMadeSaysWhyAndLeavesNothing)
{
    const struct {
        const char* What;
        void (*Break)();
        const char* Error; // how the reason begins
        int Errno;
    } cases[] = {
        {"status pipe", [] { Sys.Pipe2 = [](int*, int) { errno = EMFILE; return -1; }; }, "pipe: ", EMFILE},
        {"error file", [] { Sys.OpenMode = [](const char*, int, mode_t) { errno = EACCES; return -1; }; }, "cannot write ", EACCES},
        {"input socket pair", [] { Sys.SocketPair = [](int, int, int, int*) { errno = ENFILE; return -1; }; }, "socketpair: ", ENFILE},
        {"output pipe",
         [] {
             Sys.Pipe2 = [](int* fds, int flags) {
                 if (++Calls == 2) {
                     errno = EMFILE;
                     return -1;
                 }
                 return RealSysCalls.Pipe2(fds, flags);
             };
         },
         "pipe: ", EMFILE},
        {"fork of the supervisor", [] { Sys.Fork = [] { errno = EAGAIN; return pid_t{-1}; }; }, "fork: ", EAGAIN},
    };
    for (const auto& c : cases) {
        TSeatPlace place = SeatPlace();
        place.ErrorFile = place.Folder + ".stderr";
        const auto before = Leftovers();
        Calls = 0;
        c.Break();
        std::string error;
        auto link = StartProgram(1, "echo Never", TProcessLimits{}, place, error);
        Sys = RealSysCalls;
        EXPECT_FALSE(link) << c.What;
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.What << ": " << error;
        EXPECT_NE(error.find(std::strerror(c.Errno)), std::string::npos) << c.What << ": " << error;
        EXPECT_EQ(Leftovers(), before) << c.What;
        std::filesystem::remove(place.ErrorFile);
    }
}

// A call that fails while the program runs, in the engine or in the supervisor it forked
// (which inherits the table), ends the seat as a program that ended, or costs the turns it
// holds up: never a crash, a hang or a process, descriptor or control group left behind.
TEST_F(OutsideFaults, AFailingCallEndsTheSeatSoundlyAndLeavesNothing)
{
    const std::string answers = "echo Good; while read l; do case $l in move*) echo 3;; esac; done";
    // Long enough for any load: a status that is on its way always arrives.
    const TAnswerLimits patient{5000, 20000, 20000, 10000};
    // For a program that still runs when the engine gives it up: no status is on its way.
    const TAnswerLimits running{5000, 20000, 20000, 200};
    const struct {
        const char* What;
        void (*Break)();
        TAnswerLimits Limits;
        std::string Name;
        std::vector<int> Moves;
        bool Gone;
        std::string Ending;
    } cases[] = {
        // In the engine.
        {"send: the program closed its input",
         [] { Sys.Send = [](int, const void*, size_t, int) { errno = EPIPE; return ssize_t{-1}; }; },
         running, "Good", {0, 0}, true, "stopped reading its input, ended by the engine"},
        {"read: the program's output fails",
         [] {
             Sys.Read = [](int fd, void* buffer, size_t count) {
                 if (OutsideTheEngine()) return RealSysCalls.Read(fd, buffer, count);
                 errno = EIO;
                 return ssize_t{-1};
             };
         },
         running, "fallback", {0, 0}, true, "closed its output"},
        {"poll: every wait is interrupted",
         [] {
             Sys.PollMasked = [](pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
                 if (OutsideTheEngine()) return RealSysCalls.PollMasked(fds, count, timeout, mask);
                 errno = EINTR;
                 return -1;
             };
         },
         {50, 200}, "fallback", {0, 0}, false, ""},
        {"waitpid at the end: the supervisor collected elsewhere",
         [] {
             Sys.WaitPid = [](pid_t pid, int* status, int options) {
                 if (OutsideTheEngine()) return RealSysCalls.WaitPid(pid, status, options);
                 RealSysCalls.WaitPid(pid, status, options);
                 errno = ECHILD;
                 return pid_t{-1};
             };
         },
         patient, "Good", {3, 3}, false, ""},
        // In the supervisor, before the program runs.
        {"pipe for its standard error", [] { Sys.Pipe = [](int*) { errno = EMFILE; return -1; }; }, patient, "fallback",
         {0, 0}, true, "closed its output"},
        {"socket pair to the sandbox",
         [] {
             Sys.SocketPair = [](int domain, int type, int protocol, int* fds) {
                 if (!OutsideTheEngine()) return RealSysCalls.SocketPair(domain, type, protocol, fds);
                 errno = ENFILE;
                 return -1;
             };
         },
         patient, "fallback", {0, 0}, true, "closed its output"},
        {"fork of the program",
         [] {
             Sys.Fork = [] {
                 if (!OutsideTheEngine()) return RealSysCalls.Fork();
                 errno = EAGAIN;
                 return pid_t{-1};
             };
         },
         patient, "fallback", {0, 0}, true, "closed its output"},
        {"exec of the program", [] { Sys.Execve = [](const char*, char* const*, char* const*) { errno = ENOENT; return -1; }; },
         patient, "fallback", {0, 0}, true, "exit status 127 (command not found)"},
    };
    for (const auto& c : cases) {
        const auto before = Leftovers();
        c.Break();
        const TOutcome o = Play(answers, "imm", c.Limits);
        Sys = RealSysCalls;
        EXPECT_EQ(o.Name, c.Name) << c.What;
        EXPECT_EQ(o.Moves, c.Moves) << c.What;
        EXPECT_EQ(o.Gone, c.Gone) << c.What;
        EXPECT_EQ(o.Ending, c.Ending) << c.What;
        EXPECT_EQ(Leftovers(), before) << c.What;
    }
}

// A seat's control group is made whole or not at all: a folder that cannot be made takes
// back the folders of the other hierarchies made before it.
TEST_F(OutsideFaults, AControlGroupMadeInPartIsRemoved)
{
    std::string missing;
    const TSeatGroup whole = MakeSeatGroup(TProcessLimits{}, missing);
    RemoveSeatGroup(whole);
    if (whole.Folders.empty()) GTEST_SKIP() << "no control group here: " << missing;
    const auto before = Leftovers();
    static int folders;
    folders = static_cast<int>(whole.Folders.size());
    // The last folder fails; every one made before it must go.
    Sys.MakeFolder = [](const char* path, mode_t mode) {
        if (++Calls == folders) {
            errno = ENOSPC;
            return -1;
        }
        return RealSysCalls.MakeFolder(path, mode);
    };
    const TSeatGroup part = MakeSeatGroup(TProcessLimits{}, missing);
    EXPECT_TRUE(part.Folders.empty());
    EXPECT_EQ(part.CpuUsage, "");
    EXPECT_EQ(missing, "the control group could not be set up");
    EXPECT_EQ(Leftovers(), before);

    Sys = RealSysCalls;
    Sys.EffectiveUser = [] { return uid_t{1000}; };
    EXPECT_TRUE(MakeSeatGroup(TProcessLimits{}, missing).Folders.empty());
    EXPECT_EQ(missing, "only root can make one");
}

} // namespace

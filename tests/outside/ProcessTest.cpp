// Real outside programs that misbehave in every way a program can: late, silent, crashing,
// writing garbage, overlong lines or a flood, closing its output, never reading. The engine
// side must go on answering every move in time, and the program gets its limits, its own
// process group and its standard error passed through with the seat in front.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "outside/OutsidePlayer.h"
#include "outside/Process.h"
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

} // namespace

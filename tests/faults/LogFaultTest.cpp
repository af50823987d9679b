// The result log failing in the middle of a series: arena must stop at once with a message
// naming the log and a non-zero status, keep everything it had written, and play no more
// games and no outro.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "tests/faults/ArenaProcess.h"

namespace {

struct TLogFault {
    const char* Name;
    // Puts the fault in place of folder/turnex.log; what was written is kept in kept.
    std::function<void(const fs::path& log, const fs::path& kept)> Apply;
    const char* Reason; // expected in the message
};

void Aside(const fs::path& log, const fs::path& kept) { fs::rename(log, kept); }

const TLogFault Faults[] = {
    {"Removed", [](const fs::path& log, const fs::path& kept) { Aside(log, kept); }, "No such file"},
    {"DirectoryInItsPlace",
     [](const fs::path& log, const fs::path& kept) {
         Aside(log, kept);
         fs::create_directory(log);
     },
     "Is a directory"},
    {"DiskFull",
     [](const fs::path& log, const fs::path& kept) {
         Aside(log, kept);
         fs::create_symlink("/dev/full", log);
     },
     "No space left"},
};

void PrintTo(const TLogFault& c, std::ostream* os) { *os << c.Name; }

class LogFault : public ::testing::TestWithParam<TLogFault> {};

TEST_P(LogFault, StopsTheSeriesAtOnceAndKeepsWhatWasWritten)
{
    const TLogFault& fault = GetParam();
    if (fault.Name == std::string("DiskFull") && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const fs::path folder = MakeGameFolder(std::string("log-") + fault.Name);
    const fs::path log = folder / "turnex.log", kept = folder / "kept.log";
    TArenaProcess arena;
    arena.Start(folder, {"PULSE_SERVER=unix:/nonexistent"});
    ASSERT_TRUE(arena.WaitForLog("\nGame 3\n")) << arena.Err();
    // Held still while the file changes under it, so the fault comes between two entries.
    arena.Signal(SIGSTOP);
    const std::string before = ReadFile(log);
    fault.Apply(log, kept);
    const std::set<pid_t> children = arena.Descendants();
    arena.Signal(SIGCONT);

    const TExit end = arena.Wait();
    EXPECT_TRUE(end.Exited);
    EXPECT_NE(end.Status, 0);
    const std::string err = arena.Err();
    EXPECT_NE(err.find("result log"), std::string::npos) << err;
    EXPECT_NE(err.find(fault.Reason), std::string::npos) << err;

    // Every entry written before the fault is still there, whole; none came after it.
    const std::string written = ReadFile(kept);
    EXPECT_EQ(written, before);
    bool final = true;
    const int games = WholeGames(written, &final);
    EXPECT_GE(games, 3) << written;
    EXPECT_FALSE(final);
    // The failed write was the last thing the series did: no new file, nothing in the
    // place of the old one.
    if (fault.Name == std::string("Removed")) {
        EXPECT_FALSE(fs::exists(log));
    }
    if (fault.Name == std::string("DirectoryInItsPlace")) {
        EXPECT_TRUE(fs::is_empty(log));
    }
    EXPECT_EQ(Survivors(children), std::vector<std::string>{});
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFault, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

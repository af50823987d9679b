// The platform layer: a folder that removes itself, an entry appended whole or not at all
// when the disk fills mid-write, and the words for how a process ended.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>

#include "system/Ending.h"
#include "system/Files.h"
#include "system/SysCalls.h"
#include "system/TempFolder.h"
#include "tests/common/FullDisk.h"

namespace fs = std::filesystem;

TEST(TempFolder, RemovesItselfWithWhatIsInItAndMovesAsOne)
{
    std::string path;
    {
        auto folder = TTempFolder::Make("system-test");
        ASSERT_TRUE(folder);
        path = folder->Path();
        EXPECT_EQ(fs::path(path).filename().string().rfind("system-test-", 0), 0u);
        fs::create_directories(path + "/a/b");
        std::ofstream(path + "/a/b/c") << "x";
        TTempFolder moved = std::move(*folder);
        folder.reset(); // the moved-from one removes nothing
        EXPECT_TRUE(fs::exists(path + "/a/b/c"));
    }
    EXPECT_FALSE(fs::exists(path));

    Sys.MakeTempFolder = [](char*) -> char* {
        errno = ENOSPC;
        return nullptr;
    };
    EXPECT_FALSE(TTempFolder::Make("system-test"));
    Sys = RealSysCalls;
}

// A write cut short by a full disk is taken back: a reader finds the earlier entry and
// nothing of the new one.
TEST(AppendToFile, AnEntryCutShortIsTakenBack)
{
    const auto folder = TTempFolder::Make("system-test");
    ASSERT_TRUE(folder);
    const std::string file = folder->Path() + "/log";
    const char* step = "";
    ASSERT_EQ(AppendToFile(file, "first entry\n", true, &step), 0);
    DiskFillsHalfWayThroughAWrite();
    EXPECT_EQ(AppendToFile(file, "second entry, long enough to be cut\n", true, &step), ENOSPC);
    Sys = RealSysCalls;
    EXPECT_STREQ(step, "write");
    std::string text;
    ASSERT_TRUE(ReadTextFile(file, text));
    EXPECT_EQ(text, "first entry\n");
    EXPECT_EQ(AppendToFile(folder->Path() + "/missing", "x", false, &step), ENOENT);
    EXPECT_STREQ(step, "open");
}

TEST(Ending, OneSetOfWordsForHowAProcessEnded)
{
    const struct {
        int Status;
        const char* Text;
    } cases[] = {
        {0, "exit status 0"},
        {1 << 8, "exit status 1"},
        {127 << 8, "exit status 127 (command not found)"},
        {126 << 8, "exit status 126 (command not executable)"},
        {137 << 8, "SIGKILL (Killed), exit status 137"},
        {SIGSEGV, "SIGSEGV (Segmentation fault)"},
    };
    for (const auto& c : cases) EXPECT_EQ(WaitStatusText(c.Status), c.Text) << c.Status;
    // A Slurm task passes on how its worker ended as its exit status; the words survive.
    for (const std::string& failure : {std::string("exit status 3"), std::string("exit status 127"), SignalText(SIGSEGV),
                                       SignalText(SIGKILL), SignalText(40)})
        EXPECT_EQ(FailureOfShellStatus(ShellStatusOfFailure(failure)), failure);
    EXPECT_EQ(ShellStatusOfFailure("could not start a worker process"), 1);
}

/*
 * Checks the result log byte for byte: OpenLog, WriteGameEntry and WriteFinalResults append to a
 * real file, which is then read back. The fixture gives every test an empty folder and a default
 * game block, and seats must be filled in before OpenLog lists their names. The death tests run
 * the writers in a child process, because a log that cannot be written ends the program.
 */
#include <gtest/gtest.h>

#include "tests/common/TextFile.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ResultLog.h"

namespace {

namespace fs = std::filesystem;

class ResultLogTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string path;
    TGameData game{};

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("arena-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can repeat from run to run, so an earlier log may still lie here; as the
        // writers append, it would spoil the comparisons.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "turnex.log").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Round brackets matter: braces would make a two-character string out of 62 and '-'.
const std::string Dashes(62, '-');

TEST_F(ResultLogTest, WholeRunInExactFormatAndSecondRunAppends)
{
    game.Count = 2;
    game.Player[1].Name = "The Brambloq";
    game.Player[2].Name = "  spaced  name ";
    OpenLog(game, path);
    game.Player[1].Points = 12;
    game.Player[2].Points = -3;
    WriteGameEntry(game, 1, path);
    WriteFinalResults(game, path);
    // Names are indented by three spaces and keep their own blanks, so the second one starts after
    // five. The points line is one space, then a space and a number for each seat: " " + " 12" + "
    // -3".
    const std::string run = Dashes + "\n Turnex: Registered players:\n   The Brambloq\n     spaced  name \n" + Dashes +
                            "\nGame 1\n  12 -3\nFinal results:\n  Player 1 (The Brambloq): 12 points\n"
                            "  Player 2 (  spaced  name ): -3 points\n\n";
    EXPECT_EQ(ReadTextFile(path), run);

    OpenLog(game, path); // a second run appends below the first run's final block
    EXPECT_EQ(ReadTextFile(path), run + Dashes + "\n Turnex: Registered players:\n   The Brambloq\n     spaced  name \n" + Dashes + "\n");
}

TEST_F(ResultLogTest, NoSeats)
{
    OpenLog(game, path);
    WriteGameEntry(game, 74, path);
    WriteFinalResults(game, path);
    // Without seats only the leading space of the points line remains.
    EXPECT_EQ(ReadTextFile(path), Dashes + "\n Turnex: Registered players:\n" + Dashes + "\nGame 74\n \nFinal results:\n\n");
}

TEST_F(ResultLogTest, ExistingLogIsNeverEmptied)
{
    {
        std::ofstream out(path);
        out << "earlier runs\n";
    }
    OpenLog(game, path);
    // A backward search from position 0 can match only there, which makes this a prefix test.
    EXPECT_EQ(ReadTextFile(path).rfind("earlier runs\n", 0), 0u);
}

TEST_F(ResultLogTest, LongestNameIsWrittenWhole)
{
    game.Count = 1;
    game.Player[1].Name = std::string(300, 'n');
    OpenLog(game, path);
    // The spaces before and the newline after pin both ends: of the 300 characters exactly 255
    // reach the log.
    EXPECT_NE(ReadTextFile(path).find("   " + std::string(255, 'n') + "\n"), std::string::npos);
}

using ResultLogDeathTest = ResultLogTest;

TEST_F(ResultLogDeathTest, UnwritableLogEndsTheProgramNamingTheFile)
{
    // A folder in place of the log cannot be opened for appending, even by root.
    fs::create_directories(path);
    EXPECT_EXIT(WriteGameEntry(game, 3, path), ::testing::ExitedWithCode(EXIT_FAILURE), "turnex.log.*Is a directory");
}

TEST_F(ResultLogDeathTest, WriteOnlyLogTakesTheWholeSeries)
{
    // A log its owner may append to but not read. Root reads anything, so the writing runs
    // as an ordinary user, in a child of its own.
    game.Count = 1;
    game.Player[1].Name = "Solo";
    OpenLog(game, path);
    // Root hands folder and log to user 65534 and becomes that user in the child; anyone else
    // keeps their own id. The group -1 in the calls below leaves the group unchanged.
    const uid_t user = getuid() == 0 ? 65534 : getuid();
    ASSERT_EQ(chown(dir.c_str(), user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chown(path.c_str(), user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    // Code 0 needs all 75 writes to succeed; 2 means the user could not be changed, 3 that the log
    // was readable after all.
    EXPECT_EXIT(
        {
            if (getuid() != user && setuid(user) != 0) std::exit(2);
            if (std::fopen(path.c_str(), "r") != nullptr) std::exit(3); // would not show the fault
            for (int g = 1; g <= 74; ++g) WriteGameEntry(game, g, path);
            WriteFinalResults(game, path);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // This process may itself be the owner, so it needs read permission back before it can check
    // the text.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string log = ReadTextFile(path);
    EXPECT_NE(log.find("Game 74\n  0\nFinal results:\n  Player 1 (Solo): 0 points\n\n"), std::string::npos) << log;
}

TEST_F(ResultLogDeathTest, FullDiskEndsTheProgram)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // /dev/full opens normally and fails on writing. With buffered output the error may surface
    // only at the flush or close, so checking the open alone would miss it.
    EXPECT_EXIT(WriteFinalResults(game, "/dev/full"), ::testing::ExitedWithCode(EXIT_FAILURE), "/dev/full.*No space left");
}

} // namespace

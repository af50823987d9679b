// A file written whole: the old one stays as it was when the new one cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "store/ReplaceFile.h"
#include "system/SysCalls.h"
#include "system/TempFolder.h"
#include "tests/common/FullDisk.h"
#include "tests/common/TextFile.h"

TEST(ReplaceFile, ReplacesWholeOrLeavesTheOldFileAndNoTemporary)
{
    const auto folder = TTempFolder::Make("store-test");
    ASSERT_TRUE(folder);
    const std::string file = folder->Path() + "/export.json";
    ASSERT_EQ(ReplaceFile(file, "old"), "");
    ASSERT_EQ(ReplaceFile(file, "new text"), "");
    EXPECT_EQ(ReadTextFile(file), "new text");

    // The disk fills after half of the text.
    DiskFillsHalfWayThroughAWrite();
    const std::string error = ReplaceFile(file, std::string(1000, 'x'));
    Sys = RealSysCalls;
    EXPECT_EQ(error, "cannot write " + file + ": No space left on device");
    EXPECT_EQ(ReadTextFile(file), "new text");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder->Path())) ++files;
    EXPECT_EQ(files, 1);
}

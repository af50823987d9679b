// The recipe as an entrant reads it: which names are languages, where the build starts,
// and how the built version runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "system/TempFolder.h"
#include "upload/Recipe.h"

namespace fs = std::filesystem;

TEST(Recipe, LanguagesByName)
{
    TLanguage language = TLanguage::C;
    // One variable serves all the names, so a call that returned true without setting it would
    // fail on the next line for "c++".
    for (const char* name : {"c", "c++", "python3"}) {
        EXPECT_TRUE(ParseLanguage(name, language)) << name;
        EXPECT_STREQ(LanguageName(language), name);
    }
    // Names must match exactly: another case, a short form or a trailing space is refused.
    for (const char* name : {"", "C", "cpp", "python", "python3 ", "rust"}) EXPECT_FALSE(ParseLanguage(name, language)) << name;
}

TEST(Recipe, TopIsTheSingleTopFolderOnlyWhenItIsAlone)
{
    auto temp = TTempFolder::Make("recipe-test");
    ASSERT_TRUE(temp);
    const fs::path alone = fs::path(temp->Path()) / "alone";
    fs::create_directories(alone / "mybot");
    std::ofstream(alone / "mybot" / "bot.py") << "print(1)\n";
    // The Python file lies one folder down, and Top tells the build to start there.
    const TRecipe wrapped = MakeRecipe(TLanguage::Python3, alone.string());
    EXPECT_EQ(wrapped.Refusal, "");
    EXPECT_EQ(wrapped.Top, "mybot");

    const fs::path beside = fs::path(temp->Path()) / "beside";
    // A folder is present here too, but bot.py lies beside it, so the build starts at the root and
    // Top stays empty.
    fs::create_directories(beside / "lib");
    std::ofstream(beside / "bot.py") << "print(1)\n";
    const TRecipe flat = MakeRecipe(TLanguage::Python3, beside.string());
    EXPECT_EQ(flat.Refusal, "");
    EXPECT_EQ(flat.Top, "");
    // A Makefile at the top wins over sources; without either there is nothing to build.
    std::ofstream(beside / "makefile") << "bot:\n";
    // The lower-case name counts as a Makefile too.
    EXPECT_EQ(MakeRecipe(TLanguage::C, beside.string()).Steps.rfind("make ", 0), 0u);
    fs::remove(beside / "makefile");
    // The folder still holds bot.py, so what is enough for Python is refused for C.
    EXPECT_EQ(MakeRecipe(TLanguage::C, beside.string()).Refusal, "the upload holds no Makefile and no .c file");
}

TEST(Recipe, RunCommandNamesTheProgramByItsAbsolutePath)
{
    // A trailing slash or a "." in the folder must not show in the command, which is compared as
    // text elsewhere.
    EXPECT_EQ(RunCommand(TLanguage::C, "/data/versions/7/"), "/data/versions/7/bot");
    EXPECT_EQ(RunCommand(TLanguage::Cpp, "/data/versions/./7"), "/data/versions/7/bot");
    EXPECT_EQ(RunCommand(TLanguage::Python3, "/data/versions/7"), "python3 /data/versions/7/bot.py");
}

// The steps for a compiled bot (docs/bots.md), performed in a scratch copy of the source tree:
// new folders in bots/ and nothing else edited, ./scripts/build.sh arena-eval, then
// arena-eval with and without a seat that names the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

// The tree as a checkout has it: everything but build folders and the git link.
void CopySourceTree(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("build", 0) == 0 || name == ".git") continue;
        fs::copy(entry.path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The exit status of a shell command, its output in `out`.
int Shell(const std::string& command, std::string& out, const fs::path& folder)
{
    const fs::path file = folder / "command-output.txt";
    const int status = std::system((command + " > '" + file.string() + "' 2>&1").c_str());
    out = ReadTextFile(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The seat rows of arena-eval's table ("   1  name ...").
std::vector<std::string> SeatRows(const std::string& out)
{
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 4 && line.compare(0, 3, "   ") == 0 && line[3] >= '1' && line[3] <= '8') rows.push_back(line);
    return rows;
}

// The bot of those steps: the first C++ block of "Testing your bot".
std::string DocumentedBot(const fs::path& page)
{
    const std::string text = ReadTextFile(page);
    const std::size_t section = text.find("\n## Testing your bot\n");
    const std::size_t open = text.find("```cpp\n", section);
    const std::size_t close = text.find("```", open + 7);
    if (section == std::string::npos || open == std::string::npos || close == std::string::npos) return "";
    std::string code;
    std::istringstream lines(text.substr(open + 7, close - open - 7));
    for (std::string line; std::getline(lines, line);) code += (line.size() >= 3 ? line.substr(3) : "") + "\n"; // indented in the list
    return code;
}

// A second bot with the optional one-line CMakeLists.txt, which gives it the step it takes.
const char* const StepBot = R"(#include "player/Player.h"

namespace {
class TStepBot : public TDefaultPlayer {
public:
    TStepBot() { Name = "Step Bot"; }
    void MakeMove(TView, std::int16_t& move) override { move = STEP; }
};
} // namespace

void InitUnitStepBot() { RegisterPlayer(new TStepBot()); }
)";

TEST(BotFolder, ANewFolderBuildsAndPlaysOnlyWhereASeatNamesIt)
{
    const fs::path scratch = fs::temp_directory_path() / ("arena-bot-folder-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const fs::path tree = scratch / "arena";
    CopySourceTree(std::getenv("ARENA_SOURCE_DIR"), tree);
    const std::string readmeBot = DocumentedBot(tree / "docs/bots.md");
    ASSERT_NE(readmeBot.find("void InitUnitMyBot()"), std::string::npos) << readmeBot;
    fs::create_directories(tree / "bots/my-bot");
    WriteFile(tree / "bots/my-bot/MyBot.cpp", readmeBot);
    fs::create_directories(tree / "bots/step_bot");
    WriteFile(tree / "bots/step_bot/StepBot.cpp", StepBot);
    WriteFile(tree / "bots/step_bot/CMakeLists.txt", "target_compile_definitions(${ARENA_BOT} PRIVATE STEP=MoveDown)\n");

    std::string out;
    ASSERT_EQ(Shell("cd '" + tree.string() + "' && ./scripts/build.sh arena-eval", out, scratch), 0) << out;
    const std::string eval = (tree / "build/arena-eval").string() + " --series 1 --games 1 --seed 3 --jobs 1 --hunters";

    // Named: they take their seats, the other seats are as they ship.
    ASSERT_EQ(Shell(eval + " --seat 1=@my-bot --seat 3=@step_bot", out, scratch), 0) << out;
    auto rows = SeatRows(out);
    ASSERT_EQ(rows.size(), 8u) << out;
    EXPECT_NE(rows[0].find("  My Bot  "), std::string::npos) << out;
    EXPECT_NE(rows[1].find("  Zentrax  "), std::string::npos) << out;
    EXPECT_NE(rows[2].find("  Step Bot  "), std::string::npos) << out;
    EXPECT_NE(rows[3].find("  Bystry Vorn  "), std::string::npos) << out;

    // Not named: they play nowhere, and the seats stay as they ship.
    ASSERT_EQ(Shell(eval, out, scratch), 0) << out;
    rows = SeatRows(out);
    ASSERT_EQ(rows.size(), 8u) << out;
    EXPECT_EQ(out.find(" Bot  "), std::string::npos) << out;
    EXPECT_NE(rows[0].find("  The Brambloq  "), std::string::npos) << out;

    // A name that is no folder is refused before any series, naming the bots there are.
    EXPECT_EQ(Shell(eval + " --seat 2=@mybot", out, scratch), 2) << out;
    EXPECT_NE(out.find("@my-bot, @pathbot, @step_bot, @zentrax"), std::string::npos) << out;

    fs::remove_all(scratch);
}

} // namespace

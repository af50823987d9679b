// arena-eval with a seat played by an outside program: the program starts in every series'
// worker, plays exactly as the compiled bot does (Zentrax served over the lines), and the
// table gets a column with the turns it answered 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::string Build(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

// The seat rows of the table ("   1  name ...").
std::vector<std::string> SeatRows(const std::string& out)
{
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 4 && line.compare(0, 3, "   ") == 0 && line[3] >= '1' && line[3] <= '8') rows.push_back(line);
    return rows;
}

std::string Eval(const std::string& args)
{
    const fs::path out = fs::temp_directory_path() / ("outside-eval-" + std::to_string(getpid()) + ".txt");
    const std::string command = Build("arena-eval") + " --series 2 --seed 5 --games 3 --jobs 2 --hunters " + args + " > " + out.string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadTextFile(out);
    const std::string text = ReadTextFile(out);
    fs::remove(out);
    return text;
}

TEST(EvalSeat, ServedZentraxGivesTheSameTableWithItsBadTurns)
{
    const auto compiled = SeatRows(Eval(""));
    const std::string served = Eval("--seat 2=" + Build("tests/zentrax_served") + " --move-ms 600000 --start-ms 600000");
    const auto rows = SeatRows(served);
    ASSERT_EQ(compiled.size(), 8u);
    ASSERT_EQ(rows.size(), 8u) << served;
    EXPECT_NE(served.find("  bad turns\n"), std::string::npos) << served;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The same row, and then the column of bad turns: 0 for the program, "-" for the rest.
        EXPECT_EQ(rows[i].substr(0, compiled[i].size()), compiled[i]);
        const char last = rows[i].back();
        EXPECT_EQ(last, i == 1 ? '0' : '-') << rows[i];
    }
}

TEST(EvalSeat, BadSeatOptionsAreRefused)
{
    for (const char* option : {"--seat 5=bot", "--seat 1", "--seat =bot", "--move-ms 0", "--start-ms x"}) {
        const std::string command = Build("arena-eval") + " " + option + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << option;
    }
}

} // namespace

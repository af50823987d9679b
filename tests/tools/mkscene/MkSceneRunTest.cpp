// The mkscene program run in a folder of its own with a small "t1.aa".

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the built mkscene through the shell and checks its exit status, messages and scene text.
// The MkScene fixture gives each test an empty folder; a test puts "t1.aa" there, then RunTool
// starts the program in it and hands back what it wrote. Spheres() turns the scene into
// coordinates and begins right after Header, so a change to the program's fixed scene start has to
// be made here too.
const std::string Header =
    "camera {\n   location <0,0,-12.3>\n   look_at <0,0,0>\n}\n\n"
    "light_source {\n   <2,2,-1>\n   color <2,2,2>\n}\n\n"
    "background {\n   color <0.0,0.0,0.0>\n}\n\n";

// Between these two texts a block holds only "x,y,0", the part Spheres() scans.
const std::string SphereStart = "sphere {\n  <";
const std::string SphereEnd = ">,0.10\n  pigment {\n    color <1,1,0.4>\n  }\n}\n";

struct RunResult {
    // The exit code, or -1 when the command did not end by exiting.
    int status;
    std::string out;
    std::string err;
};

class MkScene : public ::testing::Test {
protected:
    // The folder is named after the test and wiped first, so no file of an earlier run remains;
    // RefusesMissingFileAndNonNumber needs "t1.aa" to be absent at the start.
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("mkscene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void WritePicture(const std::string& text) { std::ofstream(dir / "t1.aa", std::ios::binary) << text; }

    // A picture of 240 lines whose character at (x, y) comes from cell().
    template <typename F>
    void WritePictureOf(F cell) {
        std::string text;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) text += cell(x, y);
            text += '\n';
        }
        WritePicture(text);
    }

    // The arguments reach the shell unquoted, so "-5 extra" arrives as two words. A second call
    // overwrites out.txt and err.txt, but the earlier result keeps its own copies.
    RunResult RunTool(const std::string& args) {
        const char* build = std::getenv("ARENA_BUILD_DIR");
        // Tests run in build/tests, so the build folder is the parent when the variable is unset.
        const std::string tool = (build ? std::string(build) : std::filesystem::absolute("..").string()) + "/mkscene";
        const std::string command = "cd " + dir.string() + " && " + tool + " " + args +
                                    " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
    }

    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Scene coordinates of every sphere block; fails the test on a malformed block.
    static std::vector<std::pair<double, double>> Spheres(const std::string& out) {
        std::vector<std::pair<double, double>> result;
        size_t at = Header.size();
        while (at < out.size()) {
            EXPECT_EQ(out.compare(at, SphereStart.size(), SphereStart), 0);
            at += SphereStart.size();
            double x = 0, y = 0;
            int used = 0;
            // %n does not count towards the 2 and is stored only once ",0" has matched; otherwise
            // used stays 0 and the SphereEnd check reports the block.
            EXPECT_EQ(std::sscanf(out.c_str() + at, "%lf,%lf,0%n", &x, &y, &used), 2);
            at += static_cast<size_t>(used);
            EXPECT_EQ(out.compare(at, SphereEnd.size(), SphereEnd), 0) << out.substr(at, 40);
            at += SphereEnd.size();
            result.emplace_back(x, y);
            // HasFailure() covers the whole test so far, so an earlier failed check also stops
            // this after one block.
            if (::testing::Test::HasFailure()) break;
        }
        return result;
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(MkScene, SignedBytesAlwaysGiveSpheresAndMessagesFollowTheCount) {
    // 0xC8 is 200 as an unsigned byte but -56 as a signed one, and only -56 is below 'A' (65).
    WritePictureOf([](int, int) { return static_cast<char>(0xC8); });
    const RunResult r = RunTool("500");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "AA file loaded...\nMaking 500 iterations...\n");
    ASSERT_EQ(r.out.compare(0, Header.size(), Header), 0);
    const auto spheres = Spheres(r.out);
    EXPECT_EQ(spheres.size(), 500u);
    for (const auto& [x, y] : spheres) {
        // One character is 0.05 wide and high: columns 0 to 319 give -8.0 to 7.95, rows 0 to 239
        // give 6.0 down to -5.95.
        EXPECT_TRUE(x >= -8.0 && x <= 7.95 && y >= -5.95 && y <= 6.0) << x << "," << y;
    }
    EXPECT_EQ(RunTool("500").out, r.out);  // seeded with a constant: the same scene every time
}

TEST_F(MkScene, SpheresOnlyWhereThePictureIsBelowA) {
    // Letters everywhere except the lower right quarter, which holds dots.
    WritePictureOf([](int x, int y) { return x >= 160 && y >= 120 ? '.' : static_cast<char>('A' + (x + y) % 58); });
    // The letters run from 65 to 122, none below 'A'; a dot is 46. Dots fill 160 * 120 of the 320
    // * 240 places, so about 500 of the 2000 draws should give a sphere.
    const RunResult r = RunTool("2000");
    ASSERT_EQ(r.status, 0);
    const auto spheres = Spheres(r.out);
    EXPECT_GT(spheres.size(), 300u);   // about a quarter of the draws
    EXPECT_LT(spheres.size(), 700u);
    for (const auto& [x, y] : spheres) {
        EXPECT_GE(x, 0.0);   // column 160 and right of it
        EXPECT_LE(y, 0.0);   // row 120 and below it
    }
}

TEST_F(MkScene, DrawCountFromTheArgument) {
    // Rows 0 and 1 hold 'Z' and the other 238 zeros, so nearly every draw gives a sphere and 40
    // draws are enough to see some.
    WritePicture(std::string(320, 'Z') + "\n");  // the rows below the repeated one are zero
    struct Case { std::string args; std::string message; bool spheres; };
    const std::vector<Case> cases = {
        {"", "Making 30000 iterations...\n", true},
        {"0", "Making 0 iterations...\n", false},
        {"-5 extra", "Making -5 iterations...\n", false},
        {"40", "Making 40 iterations...\n", true},
    };
    for (const Case& c : cases) {
        const RunResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.err, "AA file loaded...\n" + c.message) << c.args;
        EXPECT_EQ(r.out.size() > Header.size(), c.spheres) << c.args;
        if (!c.spheres) {
            EXPECT_EQ(r.out, Header) << c.args;
        }
    }
}

TEST_F(MkScene, RefusesMissingFileAndNonNumber) {
    RunResult r = RunTool("10");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("t1.aa"), std::string::npos);
    // Not even the header may be written before the refusal.
    EXPECT_TRUE(r.out.empty());

    // With a picture in place, only the argument can cause the second refusal.
    WritePicture("..\n");
    r = RunTool("many");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("\"many\""), std::string::npos);
    EXPECT_TRUE(r.out.empty());
}

// The pcxscale program as a whole: output bytes, command line and refusals.

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

#include "front/ExitStatus.h"
#include "tests/tools/pcxscale/PcxFixture.h"
#include "tools/pcxscale/PcxScale.h"

using namespace pcxtest;

namespace {

// Checks pcxscale from its arguments to its output bytes. Most tests write a small picture made by
// MakePcx to the temporary folder and call RunPcxScale in this process through RunTool, which
// catches both output streams in strings. The last test starts the built program through the
// shell, to cover its real standard output and exit status. This picture is the common input: its
// top left value 9 is the background, so halving it gives the shades 4, 0, 0, 0.
const std::vector<uint8_t> Example4x4 = {9, 9, 1, 1,
                                         9, 9, 1, 1,
                                         1, 1, 1, 1,
                                         1, 1, 1, 1};

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// The strings hold raw bytes: without -o the scaled picture itself arrives in out, zeros included.
RunResult RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = pcxscale::RunPcxScale(args, out, err);
    return {status, out.str(), err.str()};
}

// The prefix keeps these files apart from those of other tests in the same temporary folder.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "pcxscale_" + name;
}

}  // namespace

TEST(PcxScaleRun, ExampleGivesExactFile) {
    const std::string in = TempPath("example.pcx");
    WriteFile(in, MakePcx(4, 4, Example4x4));
    const RunResult r = RunTool({in});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> out(r.out.begin(), r.out.end());
    // Header, four bytes of coded rows, then the marker with 256 entries of three bytes.
    ASSERT_EQ(out.size(), 128u + 4 + 769);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[70], 0x5A);
    // The header stores the last column and row, so a 2 x 2 result has 1 in both.
    EXPECT_EQ(out[8], 1);    // xmax
    EXPECT_EQ(out[10], 1);   // ymax
    EXPECT_EQ(out[66], 2);   // bytes per line
    // The top row 4, 0 has no run and is written as it is; the bottom row 0, 0 becomes 194, 0,
    // where 194 is 192 plus a run length of 2.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 128, out.begin() + 132), (std::vector<uint8_t>{4, 0, 194, 0}));
    EXPECT_EQ(out[132], 12);
    // Entry i starts at 133 + 3 * i. The grey ramp covers entries 0 to 4, so entry 5 still has the
    // value MakePcx gave it.
    EXPECT_EQ(out[133 + 3], 63);        // entry 1 grey
    EXPECT_EQ(out[133 + 15], 5);        // entry 5 as read
}

TEST(PcxScaleRun, OptionsOutputFileInvertAndFactor) {
    const std::string in = TempPath("options.pcx");
    const std::string outPath = TempPath("options_out.pcx");
    // An output left by an earlier run would otherwise satisfy the checks below.
    std::remove(outPath.c_str());
    WriteFile(in, MakePcx(4, 4, Example4x4));
    // The last input name wins; --size 1 keeps the size.
    const RunResult r = RunTool({"ignored.pcx", "--size", "1", "--invert", "-o", outPath, in});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::vector<uint8_t> out = ReadFile(outPath);
    ASSERT_EQ(out.size(), 128u + 4 + 4 + 2 + 2 + 769);  // rows 1,1,0,0 as 194,1,194,0 and 0,0,0,0 as 196,0
    // At factor 1 a block is a single pixel, so the shade is 1 for background and 0 for the rest.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 128, out.begin() + 136),
              (std::vector<uint8_t>{194, 1, 194, 0, 194, 1, 194, 0}));
    EXPECT_EQ(out[128 + 12], 12);
    EXPECT_EQ(out[128 + 12 + 1], 255);  // inverted: entry 0 white
}

// Without an input name even a factor of 0 ends with status 0; the same factor is refused in the
// next test, where a file is named.
TEST(PcxScaleRun, NoInputDoesNothing) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--invert"},
                                                 std::vector<std::string>{"--size", "0", "-o", ""}}) {
        const RunResult r = RunTool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.empty());
        EXPECT_TRUE(r.err.empty());
    }
}

TEST(PcxScaleRun, RefusalsWriteNothingAndFail) {
    const std::string good = TempPath("good.pcx");
    WriteFile(good, MakePcx(4, 4, Example4x4));
    const std::string truncated = TempPath("truncated.pcx");
    const std::vector<uint8_t> whole = MakePcx(4, 4, Example4x4);
    // The whole file has 128 + 16 + 769 = 913 bytes, so 600 bytes keep header and pixels but not
    // the full palette block.
    WriteFile(truncated, std::vector<uint8_t>(whole.begin(), whole.begin() + 600));  // header whole, palette block cut
    const std::string notPcx = TempPath("notpcx.pcx");
    // A thousand bytes are longer than header and palette block together, so the refusal comes
    // from the content and not from the length.
    WriteFile(notPcx, std::vector<uint8_t>(1000, 'x'));
    const std::string missing = TempPath("missing.pcx");
    std::remove(missing.c_str());
    const std::string outPath = TempPath("refused_out.pcx");

    struct Case { std::vector<std::string> args; int status; std::string message; };
    // Messages are looked for inside the error text, so a case may give just a part. 32768 is one
    // more than a signed 16-bit number holds, and is refused as a number rather than as a factor.
    const std::vector<Case> cases = {
        {{"--size", "abc", good}, ExitRefused, "pcxscale: \"abc\" is an invalid integer\nusage: pcxscale "},
        {{"--size", "0", good}, ExitRefused, "pcxscale: scale factor 0 is below 1\n"},
        {{"--size", "-3", good}, ExitRefused, "pcxscale: scale factor -3 is below 1\n"},
        {{"--size", "32768", good}, ExitRefused, "pcxscale: \"32768\" is an invalid integer\n"},
        {{good, "--size"}, ExitRefused, "pcxscale: --size needs a value: --size N\n"},
        {{good, "-o"}, ExitRefused, "pcxscale: -o needs a value: -o FILE\n"},
        // Any other word is the input name, dashes or not; the last one wins.
        {{good, "--help"}, ExitRefused, "pcxscale: --help: cannot open file\n"},
        {{"-o", outPath, missing}, ExitRefused, missing + ": cannot open file\n"},
        {{"-o", outPath, notPcx}, ExitRefused, notPcx},
        {{"-o", outPath, truncated}, ExitRefused, "input/output error"},
    };
    for (const Case& c : cases) {
        // Removed before each case, so a file found afterwards can only come from this run.
        std::remove(outPath.c_str());
        const RunResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.message;
        EXPECT_FALSE(std::ifstream(outPath).good()) << c.message;
    }
}

TEST(PcxScaleRun, ProgramWritesStandardOutput) {
    const std::string in = TempPath("binary.pcx");
    const std::string outPath = TempPath("binary_out.pcx");
    WriteFile(in, MakePcx(4, 4, Example4x4));
    const std::string command = BuildDir() + "/pcxscale " + in + " > " + outPath;
    // std::system returns 0 only when the command ran and exited with 0.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> out = ReadFile(outPath);
    ASSERT_EQ(out.size(), 128u + 4 + 769);
    // Byte 130 is the third coded byte, the run marker of the bottom row.
    EXPECT_EQ(out[130], 194);

    const std::string missing = BuildDir() + "/pcxscale " + TempPath("nowhere.pcx") + " > " + outPath + " 2>/dev/null";
    const int status = std::system(missing.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ExitRefused);
    // The shell empties the file before the program starts, so the 901 bytes of the first run are
    // gone and an empty file shows that nothing was written.
    EXPECT_TRUE(ReadFile(outPath).empty());
}

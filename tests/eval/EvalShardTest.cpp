// arena-eval in parts: shards of one run merged give the table and the record of the whole
// run, byte for byte; shards that do not belong together are refused. And --compare, which
// matches seats by number and refuses runs that cannot be compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::string Build(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

class EvalShards : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("eval-shards-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    TRun Eval(const std::string& args)
    {
        const std::string command = "cd " + dir_.string() + " && " + Build("arena-eval") + " " + args + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return TRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(dir_ / "out.txt"), ReadTextFile(dir_ / "err.txt")};
    }
    std::string File(const std::string& name) { return ReadTextFile(dir_ / name); }

    fs::path dir_;
};

// Everything after the first line, which names the workers of the run.
std::string Table(const std::string& out) { return out.substr(out.find('\n') + 1); }

TEST_F(EvalShards, FourShardsMergedEqualOneRun)
{
    // An outside seat that crashes in game 2 puts bad turns and program ends into the record.
    const std::string run = "--series 10 --seed 40 --games 2 --start-ms 600000 --move-ms 600000 --seat 3='" +
                            Build("tests/hostile") + " crash'";
    const TRun whole = Eval(run + " --jobs 2 --json whole.json");
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    for (int k = 1; k <= 4; ++k) {
        // Another number of workers per shard changes nothing.
        const TRun part = Eval(run + " --jobs " + std::to_string(k % 2 + 1) + " --shard " + std::to_string(k) + "/4 --json part" +
                               std::to_string(k) + ".json");
        ASSERT_EQ(part.Status, 0) << part.Err;
    }
    // Parts 1..4 of 10 series: 2, 3, 2 and 3 seeds.
    EXPECT_NE(File("part2.json").find("\"first_seed\": 42,\n  \"planned\": 3,"), std::string::npos) << File("part2.json");
    const TRun merged = Eval("--merge part3.json part1.json part4.json part2.json --json merged.json");
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(merged.Out, Table(whole.Out));
    EXPECT_EQ(File("merged.json"), File("whole.json"));
    EXPECT_NE(merged.Out.find("seat 3 (Hostile): faults in 10 of 10 series"), std::string::npos) << merged.Out;

    // Parts that do not make one run of the same bots and settings.
    ASSERT_EQ(Eval(run + " --games 1 --shard 2/4 --json other-games.json").Status, 0);
    ASSERT_EQ(Eval("--series 10 --seed 40 --games 2 --shard 2/4 --json other-bots.json").Status, 0);
    const struct {
        std::string Files;
        std::string Message;
    } refused[] = {
        {"part1.json part2.json part2.json part3.json part4.json", "overlap"},
        {"part1.json whole.json", "overlap"},
        {"part1.json part3.json", "leave a gap"},
        {"part1.json other-games.json", "other settings"},
        {"part1.json other-bots.json", "other settings"},
        {"part1.json missing.json", "cannot read missing.json"},
    };
    for (const auto& r : refused) {
        const TRun run = Eval("--merge " + r.Files);
        EXPECT_EQ(run.Status, 2) << r.Files;
        EXPECT_NE(run.Err.find(r.Message), std::string::npos) << r.Files << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << r.Files;
    }
    EXPECT_EQ(Eval("--series 4 --shard 1/2").Status, 2); // shards without --seed cannot agree
}

TEST_F(EvalShards, CompareMatchesSeatsByNumberAndRefusesWhatCannotBeCompared)
{
    const std::string seats = " --start-ms 600000 --move-ms 600000 --seat 3=";
    ASSERT_EQ(Eval("--series 3 --seed 50 --games 2" + seats + Build("tests/hostile") + " --json before.json").Status, 0);
    // The program of seat 3 changed, and with it its name.
    const TRun after = Eval("--series 3 --seed 50 --games 2" + seats + Build("examples/beanpicker") +
                            " --compare before.json --plot chart.svg");
    ASSERT_EQ(after.Status, 0) << after.Err;
    EXPECT_NE(after.Out.find("seat 3 was renamed: Hostile \u2192 Beanpicker (C)\n"), std::string::npos) << after.Out;
    // Compared, not "new": Hostile stays still and scores nothing, Beanpicker eats beans.
    EXPECT_NE(after.Out.find("   3  Beanpicker (C)      blue   "), std::string::npos) << after.Out;
    EXPECT_EQ(after.Out.find("new"), std::string::npos) << after.Out;
    // Each seat's earlier and new bars side by side: twice the contestants' bars.
    const std::string svg = File("chart.svg");
    std::size_t bars = 0;
    for (std::size_t at = 0; (at = svg.find("stroke=\"#333333\"", at)) != std::string::npos; ++at) ++bars;
    EXPECT_EQ(bars, 8u) << svg;

    const struct {
        std::string Args;
        int Status;
    } cases[] = {
        {"--games 1" + seats + Build("tests/hostile"), 2}, // other games per series
        {"--games 2", 2},                                  // seat 3 is a compiled bot now
        {"--games 2 --force", 0},
        {"--games 1 --force" + seats + Build("tests/hostile"), 0},
    };
    for (const auto& c : cases) {
        const TRun run = Eval("--series 2 --seed 50 " + c.Args + " --compare before.json");
        EXPECT_EQ(run.Status, c.Status) << c.Args << run.Err;
        if (c.Status == 2) {
            EXPECT_NE(run.Err.find("(--force compares anyway)"), std::string::npos) << run.Err;
            EXPECT_EQ(run.Out, "") << c.Args;
        }
    }
}

} // namespace

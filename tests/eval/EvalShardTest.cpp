// arena-eval in parts: shards of one run merged give the table and the record of the whole
// run, byte for byte; shards that do not belong together are refused. And --compare, which
// matches seats by number, pairs the series of the same seeds and refuses runs of other games.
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
                            " --compare before.json --plot chart.svg --json after.json");
    ASSERT_EQ(after.Status, 0) << after.Err;
    // The same seeds: the seeds of the records pair the series.
    EXPECT_NE(after.Out.find("paired over the 3 seeds both played, with"), std::string::npos) << after.Out;
    EXPECT_NE(File("after.json").find("\"compare\": {\"earlier\":\"before.json\",\"method\":\"paired\",\"shared_seeds\":3,"),
              std::string::npos)
        << File("after.json");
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
        std::string Said; // in the refusal, or in the output of a run
    } cases[] = {
        {"--games 1" + seats + Build("tests/hostile"), 2, "(--force compares anyway)"}, // other games per series
        // Seat 3 is a compiled bot now, as when a port is compared with the bot it came from.
        {"--games 2", 0,
         "\nseat 3 was played by an outside program in before.json, now by a compiled bot: compared as one bot in two forms, "
         "as a port is meant to be\n"},
        {"--games 2 --force", 0, "paired over the 2 seeds both played (of 2 here and 3 there)"},
        {"--games 1 --force" + seats + Build("tests/hostile"), 0, "The earlier run played 2 games per series, this one 1"},
    };
    for (const auto& c : cases) {
        const TRun run = Eval("--series 2 --seed 50 " + c.Args + " --compare before.json");
        EXPECT_EQ(run.Status, c.Status) << c.Args << run.Err;
        EXPECT_NE((c.Status == 2 ? run.Err : run.Out).find(c.Said), std::string::npos) << c.Args << ": " << run.Out << run.Err;
        if (c.Status == 2) {
            EXPECT_EQ(run.Out, "") << c.Args;
        }
    }
}

} // namespace

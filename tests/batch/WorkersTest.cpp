// Scheduling of series on workers, on a fake host that plays scripted workers.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>

#include "batch/LocalWorkers.h"
#include "batch/Workers.h"

namespace {

// Each started worker reports the series of its seed in two parts, one per Wait, then
// ends; seeds listed in Crash end by a signal after the first part, those in BotCrash after
// a fault line of seat 2, as a worker whose compiled bot crashed.
class TFakeHost : public TWorkerHost {
public:
    std::set<std::uint64_t> Crash;
    std::set<std::uint64_t> BotCrash;
    std::set<std::uint64_t> Stop; // --strict stops these at their first fault
    int InterruptAfterWaits = -1;
    int MostRunning = 0;
    std::vector<std::uint64_t> Started;

    int Start(const TSeriesJob& job) override
    {
        const std::uint64_t seed = job.Seed;
        Started.push_back(seed);
        running_[next_] = {seed, 0};
        MostRunning = std::max(MostRunning, static_cast<int>(running_.size()));
        return next_++;
    }
    std::vector<TWorkerEvent> Wait(int) override
    {
        ++waits_;
        clock_ += 1;
        std::vector<TWorkerEvent> events;
        for (auto it = running_.begin(); it != running_.end();) {
            auto& [seed, step] = it->second;
            const std::int32_t s = static_cast<std::int32_t>(seed);
            TWorkerEvent e;
            e.Worker = it->first;
            if (step++ == 0) {
                e.Output = SeatLine(1, "A") + SeatLine(2, "B") + GameLine(1, {s, 1});
            } else if (Crash.count(seed) || BotCrash.count(seed)) {
                if (BotCrash.count(seed)) e.Output = FaultLine(TSeatFault{2, 0, 0, true, 2, 341, "crashed with SIGBUS (Bus error)"});
                e.Ended = true;
                e.Failure = BotCrash.count(seed) ? "SIGBUS (Bus error)" : "SIGSEGV (Segmentation fault)";
            } else if (Stop.count(seed)) {
                e.Output = StoppedLine + EndLine;
                e.Ended = true;
            } else {
                e.Output = GameLine(2, {2 * s, 2}) + EndLine;
                e.Ended = true;
            }
            events.push_back(e);
            it = e.Ended ? running_.erase(it) : std::next(it);
        }
        return events;
    }
    bool Interrupted() override { return waits_ == InterruptAfterWaits; }
    void StopAll() override
    {
        Stopped += static_cast<int>(running_.size());
        running_.clear();
    }
    double Now() override { return clock_; }
    int Stopped = 0;

private:
    std::map<int, std::pair<std::uint64_t, int>> running_;
    int next_ = 1;
    int waits_ = 0;
    double clock_ = 0;
};

TEST(Workers, AtMostJobsAtATimeAndACrashLosesOnlyItsSeries)
{
    TFakeHost host;
    host.Crash = {11};
    std::vector<TProgress> seen;
    auto out = RunSeries(host, 10, 5, 2, 2, [&](const TProgress& p) { seen.push_back(p); });
    EXPECT_EQ(host.MostRunning, 2);
    EXPECT_EQ(host.Started, (std::vector<std::uint64_t>{10, 11, 12, 13, 14}));
    EXPECT_FALSE(out.Interrupted);
    ASSERT_EQ(out.Series.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(out.Series[i].Seed, 10 + i); // in seed order
    EXPECT_TRUE(out.Series[1].Failed);
    EXPECT_EQ(out.Series[1].Failure, "SIGSEGV (Segmentation fault)");
    EXPECT_FALSE(out.Series[2].Failed);
    EXPECT_EQ(out.Series[2].Points(), (std::vector<std::int32_t>{24, 2}));
    // Progress counts games of running series as they arrive.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().GamesDone, 2);
    EXPECT_EQ(seen.back().SeriesDone, 5);
    EXPECT_EQ(seen.back().GamesDone, 10);
    EXPECT_EQ(seen.back().GamesTotal, 10);
}

TEST(Workers, ABotThatCrashedIsNamedInTheFailure)
{
    TFakeHost host;
    host.BotCrash = {11};
    const auto out = RunSeries(host, 10, 2, 2, 2, [](const TProgress&) {});
    ASSERT_EQ(out.Series.size(), 2u);
    const TSeriesResult& r = out.Series[1];
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Failure, "seat 2 B crashed with SIGBUS (Bus error) in game 2, turn 341");
    EXPECT_EQ(r.Names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.Faults, (std::vector<TSeatFault>{{2, 0, 0, true, 2, 341, "crashed with SIGBUS (Bus error)"}}));
}

// Every kind of fault in the one sentence a failure or a report line gives it.
TEST(Workers, FaultSentences)
{
    const struct {
        TSeatFault Fault;
        const char* Sentence;
    } cases[] = {
        {{1, 0, 0, true, 3, 0, "threw an exception: bad"}, "seat 1 X threw an exception: bad in game 3, before its first turn"},
        {{1, 0, 0, true, 2, 9, "hung (no answer within 60 s)"}, "seat 1 X hung (no answer within 60 s) in game 2, turn 9"},
        {{1, 0, 0, true, 4, 7, "exit status 1"}, "seat 1 X: the program ended (exit status 1) in game 4, turn 7"},
        {{1, 5, 6, false, 0, 0, ""}, "seat 1 X gave no valid answer in time in game 5, turn 6"},
        {{1, 0, 0, true, 0, 0, "exit status 2"}, "seat 1 X: the program ended (exit status 2) before the first game"},
    };
    for (const auto& c : cases) EXPECT_EQ(FaultSentence(c.Fault, "X"), c.Sentence);
}

TEST(Workers, ASeriesShorterThanAskedOrCutIsFailed)
{
    TFakeHost host;
    auto out = RunSeries(host, 1, 1, 1, 3, [](const TProgress&) {}); // the fake plays 2 games, not 3
    ASSERT_EQ(out.Series.size(), 1u);
    EXPECT_TRUE(out.Series[0].Failed);
    EXPECT_EQ(out.Series[0].Failure, "ended without a whole result (exit status 0)");
}

TEST(Workers, InterruptionStopsTheRunningWorkersAndKeepsTheFinished)
{
    TFakeHost host;
    host.InterruptAfterWaits = 3;
    auto out = RunSeries(host, 1, 10, 2, 2, [](const TProgress&) {});
    EXPECT_TRUE(out.Interrupted);
    EXPECT_EQ(host.Stopped, 2);
    ASSERT_EQ(out.Series.size(), 2u);
    EXPECT_FALSE(out.Series[0].Failed);
    EXPECT_EQ(host.Started.size(), 4u);
}

// Both running series stop at their first fault in the same wait: the first is reported,
// the other is cut off with the rest, and nothing new starts.
TEST(Workers, TwoSeriesStoppingAtOnceReportOnlyTheFirst)
{
    TFakeHost host;
    host.Stop = {1, 2};
    const auto out = RunSeries(host, 1, 6, 2, 2, [](const TProgress&) {});
    EXPECT_TRUE(out.Stopped);
    ASSERT_EQ(out.Series.size(), 1u);
    EXPECT_TRUE(out.Series[0].Failed && out.Series[0].Stopped);
    EXPECT_EQ(host.Started, (std::vector<std::uint64_t>{1, 2}));
}

TEST(Workers, ProgressLine)
{
    TProgress p{3, 20, 300, 2000, 20.0};
    EXPECT_EQ(ProgressLine(p, 80), "series 3/20, 15.0 games/s, 1:53 left");
    EXPECT_EQ(ProgressLine(p, 12), "series 3/20");
    EXPECT_EQ(ProgressLine(TProgress{0, 20, 0, 1480, 0.1}, 80), "series 0/20");
    // Before the first series has finished, the rate holds the start-up: no time left yet.
    EXPECT_EQ(ProgressLine(TProgress{0, 20, 30, 1480, 3.0}, 80), "series 0/20, 10.0 games/s");
}

} // namespace

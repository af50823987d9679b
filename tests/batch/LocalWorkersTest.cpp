// Worker processes for real: reports through pipes, workers that crash or cannot write, and
// a fork or pipe that fails, made to fail through the table of system calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "batch/LocalWorkers.h"
#include "system/SysCalls.h"

namespace {

// Plays a two-game series of two seats; seed 3 crashes and seed 4 gives up with status 3.
void Body(const TSeriesJob& job, const std::function<void(const std::string&)>& write)
{
    write(SeatLine(1, "A") + SeatLine(2, "B"));
    write(GameLine(1, {static_cast<std::int32_t>(job.Seed), 0}));
    if (job.Seed == 3) {
        std::signal(SIGSEGV, SIG_DFL); // a sanitizer's handler would turn the signal into an exit status
        std::raise(SIGSEGV);
    }
    if (job.Seed == 4) _exit(3);
    write(GameLine(2, {static_cast<std::int32_t>(job.Seed) * 2, 1}) + EndLine);
}

TRunOutcome RunAll(std::uint64_t first, int count)
{
    TLocalWorkers workers(Body);
    return RunSeries(workers, first, count, 2, 2, [](const TProgress&) {});
}

class LocalWorkers : public ::testing::Test {
protected:
    void TearDown() override { Sys = RealSysCalls; }
};

TEST_F(LocalWorkers, EachSeriesComesBackWithHowItsWorkerEnded)
{
    const TRunOutcome out = RunAll(1, 4);
    ASSERT_EQ(out.Series.size(), 4u);
    for (const auto& r : out.Series) EXPECT_EQ(r.Index, static_cast<int>(r.Seed - 1));
    EXPECT_FALSE(out.Series[0].Failed);
    EXPECT_EQ(out.Series[1].Points(), (std::vector<std::int32_t>{4, 1}));
    EXPECT_EQ(out.Series[2].Failure, "SIGSEGV (Segmentation fault)");
    EXPECT_EQ(out.Series[3].Failure, "exit status 3");
}

// A worker that cannot be started, or cannot hand in its report, loses its own series only.
TEST_F(LocalWorkers, AFailingForkPipeOrWriteFailsTheSeriesAndTheRunEnds)
{
    const struct {
        const char* What;
        void (*Break)();
        const char* Failure;
    } cases[] = {
        {"fork", [] { Sys.Fork = [] { errno = EAGAIN; return pid_t{-1}; }; }, "could not start a worker process"},
        {"pipe", [] { Sys.Pipe2 = [](int*, int) { errno = EMFILE; return -1; }; }, "could not start a worker process"},
        {"write", [] { Sys.Write = [](int, const void*, size_t) { errno = EPIPE; return ssize_t{-1}; }; }, "exit status 3"},
    };
    for (const auto& c : cases) {
        Sys = RealSysCalls;
        c.Break();
        const TRunOutcome out = RunAll(1, 2);
        Sys = RealSysCalls;
        ASSERT_EQ(out.Series.size(), 2u) << c.What;
        for (const auto& r : out.Series) {
            EXPECT_TRUE(r.Failed) << c.What;
            EXPECT_EQ(r.Failure, c.Failure) << c.What;
        }
    }
}

} // namespace

// A program with its own way out keeps it once its workers are gone: the stop the workers
// caught is seen, and the program's handlers are back as they were.
namespace {
volatile std::sig_atomic_t OwnStop = 0;
void OnOwnStop(int signal) { OwnStop = signal; }
} // namespace

TEST_F(LocalWorkers, TheirCatchOfStopsEndsWithThemAndPutsBackTheProgramsHandlers)
{
    struct sigaction own {}, before {};
    own.sa_handler = OnOwnStop;
    sigemptyset(&own.sa_mask);
    sigaction(SIGTERM, &own, &before);
    {
        TLocalWorkers workers(Body);
        std::raise(SIGTERM);
        EXPECT_TRUE(workers.Interrupted());
        EXPECT_EQ(OwnStop, 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(OwnStop, SIGTERM);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGTERM, &before, nullptr);
}

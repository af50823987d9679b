#pragma once
// Many series on a few worker processes: at most J run at a time, each reports its
// result as text, and one that ends badly loses only its own series. The processes are
// reached through TWorkerHost, so the scheduling runs the same on a fake host in tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesJob.h"
#include "batch/SeriesResult.h"

struct TWorkerEvent {
    int Worker = 0;
    std::string Output; // report text that arrived
    bool Ended = false; // the worker has ended; its output is all there
    std::string Failure; // how it ended when that was not exit status 0 ("SIGSEGV ...", "exit status 3")
};

class TWorkerHost {
public:
    virtual ~TWorkerHost() = default;
    // Starts a worker that plays the series of job; returns its number.
    virtual int Start(const TSeriesJob& job) = 0;
    // Waits at most timeoutMs for output or ended workers.
    virtual std::vector<TWorkerEvent> Wait(int timeoutMs) = 0;
    // An interruption (Ctrl-C) arrived.
    virtual bool Interrupted() = 0;
    // Ends every running worker and collects it.
    virtual void StopAll() = 0;
    // Seconds on a steady clock.
    virtual double Now() = 0;
};

struct TProgress {
    int SeriesDone = 0; // finished or failed
    int SeriesTotal = 0;
    long GamesDone = 0; // games of finished series and of running ones so far
    long GamesTotal = 0;
    double Seconds = 0; // since the start
};

struct TRunOutcome {
    std::vector<TSeriesResult> Series; // every series that ended, finished or failed (RunSeries: in seed order)
    bool Interrupted = false;
    bool Stopped = false; // a series stopped at its first fault (--strict): the run stopped there
};

// Plays series one by one as next hands out their jobs, on at most jobs workers at a time.
// next answers nothing when no series is to start now; the run ends when nothing runs and
// next still answers nothing. finished gets every series that ended, in the order they
// ended; false from it stops the run (the running series are ended and not reported).
// progress gets the games of running series so far and the seconds since the start.
TRunOutcome RunJobs(TWorkerHost& host, int jobs, int games, const std::function<std::optional<TSeriesJob>()>& next,
                    const std::function<bool(const TSeriesResult&)>& finished,
                    const std::function<void(long runningGames, double seconds)>& progress, int timeoutMs = 250);

// Plays the series of seeds first .. first + count - 1 on at most jobs workers at a time.
// progress is called whenever something arrived (and at least every timeoutMs).
TRunOutcome RunSeries(TWorkerHost& host, std::uint64_t first, int count, int jobs, int games,
                      const std::function<void(const TProgress&)>& progress, int timeoutMs = 250);

// "series 3/20, 14.2 games/s, 1:05 left", cut to width columns.
std::string ProgressLine(const TProgress& p, int width);

/*
 * Plays a range of seeds through a worker host, at most jobs at a time, and formats the progress
 * line. RunSeries loops over three steps: start workers while there is room, take in their output
 * and ends, report progress. Output gathers per worker and is kept as the result when the worker
 * ends. An interrupt or a stopped series ends the loop early and stops the remaining workers,
 * whose series then have no entry in the outcome.
 */
#include "eval/Workers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// One series in play: its seed and the report text received so far.
struct TRunning {
    std::uint64_t Seed = 0;
    std::string Report;
};

} // namespace

TRunOutcome RunSeries(TWorkerHost& host, std::uint64_t first, int count, int jobs, int games,
                      const std::function<void(const TProgress&)>& progress, int timeoutMs)
{
    TRunOutcome outcome;
    std::map<int, TRunning> running;
    const double start = host.Now();
    int next = 0;
    TProgress p;
    p.SeriesTotal = count;
    p.GamesTotal = static_cast<long>(count) * games;

    // Goes on after the last seed is handed out until the last worker has ended. jobs must be at
    // least 1, or next never moves.
    while (next < count || !running.empty()) {
        if (host.Interrupted()) {
            host.StopAll();
            outcome.Interrupted = true;
            break;
        }
        while (next < count && static_cast<int>(running.size()) < jobs) {
            const std::uint64_t seed = first + static_cast<std::uint64_t>(next++);
            running[host.Start(seed)] = TRunning{seed, {}};
        }
        for (const auto& e : host.Wait(timeoutMs)) {
            auto it = running.find(e.Worker);
            // Events of a worker no longer in the map are ignored.
            if (it == running.end()) continue;
            // A report may arrive in pieces, so it is parsed only once the worker has ended.
            it->second.Report += e.Output;
            if (!e.Ended) continue;
            auto result = ParseReport(it->second.Seed, it->second.Report);
            // Checked before the count of games below, which a series cut short would not meet and
            // which would replace its result with a bare failure.
            if (e.Failure.empty() && result && result->Stopped) {
                // The series that stopped says where; the ones still running are cut off.
                result->Failed = true;
                result->Failure = "stopped by --strict at its first fault";
                outcome.Series.push_back(*result);
                running.erase(it);
                ++p.SeriesDone;
                outcome.Stopped = true;
                // Leaves only the loop over events; the check after it ends the run.
                break;
            }
            // A worker that ended without a failure still counts as failed unless its report
            // parses and holds totals for exactly the games asked for.
            if (!e.Failure.empty() || !result || static_cast<int>(result->Totals.size()) != games) {
                TSeriesResult failed;
                failed.Seed = it->second.Seed;
                failed.Failed = true;
                failed.Failure = !e.Failure.empty() ? e.Failure : "ended without a whole result (exit status 0)";
                outcome.Series.push_back(failed);
            } else {
                outcome.Series.push_back(*result);
            }
            running.erase(it);
            ++p.SeriesDone;
        }
        if (outcome.Stopped) {
            host.StopAll();
            break;
        }
        p.GamesDone = 0;
        // A failed series counts as all its games, so that GamesDone can still reach GamesTotal.
        for (const auto& r : outcome.Series) p.GamesDone += r.Failed ? games : static_cast<long>(r.Totals.size());
        for (const auto& [worker, r] : running) p.GamesDone += GamesReported(r.Report);
        p.Seconds = host.Now() - start;
        progress(p);
    }
    // Series are stored in the order they ended, which varies with several workers; sorting by
    // seed makes the outcome independent of that.
    std::sort(outcome.Series.begin(), outcome.Series.end(),
              [](const TSeriesResult& a, const TSeriesResult& b) { return a.Seed < b.Seed; });
    return outcome;
}

std::string ProgressLine(const TProgress& p, int width)
{
    std::string line = "series " + std::to_string(p.SeriesDone) + "/" + std::to_string(p.SeriesTotal);
    if (p.Seconds > 0 && p.GamesDone > 0) {
        const double rate = static_cast<double>(p.GamesDone) / p.Seconds;
        char buf[64];
        std::snprintf(buf, sizeof buf, ", %.1f games/s", rate);
        line += buf;
    }
    // The first series' start-up makes an early rate far too slow: no estimate before one
    // series has finished.
    if (p.Seconds > 0 && p.GamesDone > 0 && p.SeriesDone > 0) {
        const double rate = static_cast<double>(p.GamesDone) / p.Seconds;
        char buf[64];
        // With 148 of 740 games done in 74 s the rate is 2 games/s, so 592 games leave 296 s,
        // shown as 4:56.
        const long left = std::lround(static_cast<double>(p.GamesTotal - p.GamesDone) / rate);
        std::snprintf(buf, sizeof buf, ", %ld:%02ld left", left / 60, left % 60);
        line += buf;
    }
    // Keeps the last column free: a width of 80 allows 79 characters. A width of 0 or less means
    // no cut.
    if (width > 0 && static_cast<int>(line.size()) > width - 1) line.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    return line;
}

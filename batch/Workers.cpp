/*
 * Keeps up to a given number of series running on a worker host and turns what the workers print
 * into results. RunJobs is the loop: it fills the free places, waits for events, gathers each
 * worker's output until that worker ends, then judges the series and reports progress. RunSeries
 * drives it over a row of seeds and keeps the running totals, which ProgressLine puts into words.
 */
#include "batch/Workers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace {

struct TRunning {
    TSeriesJob Job;
    std::string Report;
};

} // namespace

TRunOutcome RunJobs(TWorkerHost& host, int jobs, int games, const std::function<std::optional<TSeriesJob>()>& next,
                    const std::function<bool(const TSeriesResult&)>& finished,
                    const std::function<void(long runningGames, double seconds)>& progress, int timeoutMs)
{
    TRunOutcome outcome;
    // Keyed by the number host.Start returned. An entry lives from the start of a series until its
    // end is handled, so the map's size is the number of places taken.
    std::map<int, TRunning> running;
    const double start = host.Now();
    bool more = true; // next may still hand out a series
    for (;;) {
        // Checked before the places are filled, so an interruption starts nothing new. Series
        // still running are ended and get no entry in outcome.Series.
        if (host.Interrupted()) {
            host.StopAll();
            outcome.Interrupted = true;
            break;
        }
        while (static_cast<int>(running.size()) < jobs) {
            auto job = next();
            // An empty answer is not final: next is asked again each round with a free place,
            // since finished may have made more jobs possible.
            more = job.has_value();
            if (!more) break;
            const int worker = host.Start(*job);
            running[worker] = TRunning{std::move(*job), {}};
        }
        if (running.empty() && !more) break;
        bool stop = false;
        for (const auto& e : host.Wait(timeoutMs)) {
            // Once the run stops, what else arrived in the same wait is cut off like the series
            // still running: two series that stop at once must not both be reported.
            if (stop) break;
            auto it = running.find(e.Worker);
            if (it == running.end()) continue;
            // Output is added before the test for the end, because the event that ends a worker
            // can also carry its last text.
            it->second.Report += e.Output;
            if (!e.Ended) continue;
            auto result = ParseReport(it->second.Job, it->second.Report);
            TSeriesResult r;
            if (e.Failure.empty() && result && result->Stopped) {
                // The series that stopped says where; the ones still running are cut off.
                r = *result;
                r.Failed = true;
                r.Failure = "stopped by --strict at its first fault";
                outcome.Stopped = true;
                // A clean end is not enough: with games at 5, a report holding 4 totals counts as
                // failed.
                stop = true;
            } else if (!e.Failure.empty() || !result || static_cast<int>(result->Totals.size()) != games) {
                r.Index = it->second.Job.Index;
                r.Seed = it->second.Job.Seed;
                r.Detail = it->second.Job.Detail;
                r.Failed = true;
                r.Failure = !e.Failure.empty() ? e.Failure : "ended without a whole result (exit status 0)";
                // A worker whose bot failed it said where as its last line.
                const TSeriesResult part = PartialReport(it->second.Job, it->second.Report);
                if (!part.Faults.empty() && part.Faults.back().Ended && BotEnding(part.Faults.back().Ending)) {
                    const TSeatFault& f = part.Faults.back();
                    r.Names = part.Names;
                    r.Faults = {f};
                    const auto seat = static_cast<std::size_t>(f.Seat);
                    // Seats count from 1, so seat 2 is Names[1]. A negative seat turns into a huge
                    // size_t and fails the range test, which leaves the name empty.
                    r.Failure = FaultSentence(f, seat >= 1 && seat <= r.Names.size() ? r.Names[seat - 1] : "");
                }
            } else {
                r = *result;
            }
            // Frees the place for the next round; r holds its own copy of what it needs from the
            // entry.
            running.erase(it);
            outcome.Series.push_back(r);
            // A series that set stop above is in outcome.Series but is not passed to finished.
            if (!stop && !finished(r)) stop = true;
        }
        if (stop) {
            host.StopAll();
            break;
        }
        long games = 0;
        // Counts only series still running; the caller must add those that ended, as RunSeries
        // does with doneGames.
        for (const auto& [worker, r] : running) games += GamesReported(r.Report);
        progress(games, host.Now() - start);
    }
    return outcome;
}

TRunOutcome RunSeries(TWorkerHost& host, std::uint64_t first, int count, int jobs, int games,
                      const std::function<void(const TProgress&)>& progress, int timeoutMs)
{
    int next = 0;
    TProgress p;
    p.SeriesTotal = count;
    p.GamesTotal = static_cast<long>(count) * games;
    long doneGames = 0;
    TRunOutcome outcome = RunJobs(
        host, jobs, games,
        [&]() -> std::optional<TSeriesJob> {
            if (next >= count) return std::nullopt;
            return JobAt(first, next++);
        },
        [&](const TSeriesResult& r) {
            ++p.SeriesDone;
            // A failed series counts with all its games, so GamesDone can still reach GamesTotal:
            // one that broke off after 2 of 5 games adds 5.
            doneGames += r.Failed ? games : static_cast<long>(r.Totals.size());
            return true;
        },
        [&](long runningGames, double seconds) {
            p.GamesDone = doneGames + runningGames;
            p.Seconds = seconds;
            progress(p);
        },
        timeoutMs);
    // Series arrive in the order they ended, which varies with timing; sorting gives the same
    // order for the same seeds.
    std::sort(outcome.Series.begin(), outcome.Series.end(),
              [](const TSeriesResult& a, const TSeriesResult& b) { return a.Seed < b.Seed; });
    return outcome;
}

std::string ProgressLine(const TProgress& p, int width)
{
    std::string line = fmt::format("series {}/{}", p.SeriesDone, p.SeriesTotal);
    if (p.Seconds > 0 && p.GamesDone > 0) {
        const double rate = static_cast<double>(p.GamesDone) / p.Seconds;
        line += fmt::format(", {:.1f} games/s", rate);
        // The first series' start-up makes an early rate far too slow: no estimate before one
        // series has finished.
        if (p.SeriesDone > 0) {
            // With 130 games left at 2 games/s, left is 65 and the text reads "1:05 left".
            const long left = std::lround(static_cast<double>(p.GamesTotal - p.GamesDone) / rate);
            line += fmt::format(", {}:{:02} left", left / 60, left % 60);
        }
    }
    // Leaves the last column free: width 80 keeps at most 79 characters. A width of 0 or less
    // means no cut.
    if (width > 0 && static_cast<int>(line.size()) > width - 1) line.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    return line;
}

/*
 * Turns the command line into one run of seeded series and reports it. Options, output paths, the
 * earlier record and the seat programs are checked first, so a mistake found there ends in a
 * refusal before a series is played. Local workers then play one series per seed, the results are
 * summarised and compared, and the report goes to stdout and the record, plot and log to their
 * files. The hooks depend on the order used here: named seats leave the outside seats, modules are
 * initialised, named bots are seated, and then each job sets up its seats.
 */
#include "eval/EvalMain.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "batch/LocalWorkers.h"
#include "batch/ProgressDisplay.h"
#include "batch/SeatCheck.h"
#include "batch/Series.h"
#include "engine/Seed.h"
#include "eval/Compare.h"
#include "eval/Json.h"
#include "eval/Merge.h"
#include "eval/MergeRuns.h"
#include "eval/RunOutput.h"
#include "eval/Plot.h"
#include "eval/ReplayCommand.h"
#include "eval/Report.h"
#include "eval/Summary.h"
#include "front/Error.h"
#include "outside/StandardDescriptors.h"
#include "replay/Recorder.h"
#include "system/Files.h"
#include "system/TempFolder.h"
#include "system/Terminal.h"

namespace fs = std::filesystem;

namespace {

// Every refusal before the work starts, in the one shape every program uses.
int Refuse(const std::string& message) { return Report("arena-eval", TError{message}); }


} // namespace

int EvalMain(int argc, char** argv, const TEvalHooks& hooks)
{
    OpenStandardDescriptors();
    IgnoreFileSizeSignal();
    const TParsed parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) return Refuse(parsed.Error);
    // A copy, because the steps below rewrite it: Series shrinks to this shard's part, Jobs gets a
    // number and the folders become absolute.
    TEvalOptions options = parsed.Options;
    if (options.Help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.Merge) return MergeRuns(options);
    // Shards run on other machines at other times: they must agree on the seeds.
    if (options.ShardCount > 0 && !options.Seed) return Refuse("--shard needs --seed, so that every shard plays its part of the same seeds");
    const std::uint64_t whole = options.Seed ? *options.Seed : SeedFromClock();
    // The test subtracts instead of adding, since S + N - 1 itself could wrap round: with 10
    // series the highest seed let through is UINT64_MAX - 9.
    if (whole > UINT64_MAX - static_cast<std::uint64_t>(options.Series - 1))
        return Refuse("--seed S: the last seed S + N - 1 would pass 18446744073709551615");
    const TShardPart part = options.ShardCount > 0 ? ShardPart(options.Series, options.ShardIndex, options.ShardCount)
                                                   : TShardPart{0, options.Series};
    // Happens when there are more shards than series: 2 series in 3 shards give the bounds 0, 0,
    // 1, 2, so shard 1 has nothing to play.
    if (part.Count == 0)
        return Refuse("--shard " + std::to_string(options.ShardIndex) + "/" + std::to_string(options.ShardCount) + ": " +
                      std::to_string(options.Series) + " series leave this part empty");
    const std::uint64_t first = whole + static_cast<std::uint64_t>(part.Offset);
    // From here on Series counts this shard only, so the seeds printed, played and recorded run
    // from first to first + Series - 1.
    options.Series = part.Count;

    std::string problem;
    // A path that cannot be written is refused now, not after all the series have been played.
    for (const std::string* path : {&options.Json, &options.Plot, &options.Log})
        if (!path->empty() && !CanWrite(*path, problem)) return Refuse(problem);
    if (!options.SeatLogs.empty()) {
        std::error_code made;
        fs::create_directories(options.SeatLogs, made);
        if (made || !fs::is_directory(options.SeatLogs)) return Refuse("--seat-logs: cannot make the folder " + options.SeatLogs);
        options.SeatLogs = fs::absolute(options.SeatLogs).string();
    }
    // Copied before TakeNamedSeats changes the commands, because SettingsJson must record the
    // seats as they were given.
    std::vector<std::string> seatsGiven;
    for (int n = 1; n <= ContestantSeats; ++n) seatsGiven.push_back(options.Outside.Command[n]);
    // hardware_concurrency may return 0 when the count is unknown, hence at least one worker.
    if (options.Jobs == 0) options.Jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::optional<TRunRecord> before;
    if (!options.Compare.empty()) {
        std::string text, error;
        if (!ReadTextFile(options.Compare, text)) return Refuse("--compare: cannot read " + options.Compare);
        before = RunFromJson(text, error);
        if (!before) return Refuse("--compare: " + options.Compare + ": " + error);
    }

    // Seats that name a compiled bot leave the outside seats before those are looked at.
    if (hooks.TakeNamedSeats) {
        problem = hooks.TakeNamedSeats(options.Outside);
        if (!problem.empty()) return Refuse(problem);
    }
    // A comparison with a run of other games says more about that than about the bot.
    TComparable comparable;
    // Has to follow TakeNamedSeats: a seat still holding "@NAME" in Command would count as an
    // outside program.
    if (before) comparable = CheckComparable(*before, options);
    if (!comparable.Refusal.empty() && !options.Force) return Refuse(comparable.Refusal);
    if (!CheckSeatPrograms("arena-eval", options.Outside, options.Outside.Any(), problem)) return Refuse(problem);
    std::optional<TTempFolder> seatFolder; // a temporary home for the seat folders
    if (options.Outside.Any() && options.SeatDirs.empty()) {
        seatFolder = TTempFolder::Make("arena-eval");
        if (!seatFolder) return Refuse("cannot make a temporary folder for the seat programs");
        options.SeatDirs = seatFolder->Path();
    }
    if (!options.SeatDirs.empty()) options.SeatDirs = fs::absolute(options.SeatDirs).string();
    // A command that cannot start is found now, not as bad turns in every series.
    if (options.Outside.Any()) {
        const auto checkFolder = TTempFolder::Make("arena-eval");
        if (!checkFolder) return Refuse("cannot make a temporary folder for the seat programs");
        // The trial start works on a copy with its own folder, so options.Outside stays unchanged
        // for the real series.
        TOutsideConfig check = options.Outside;
        check.Folders = checkFolder->Path();
        check.Label = "start check ";
        if (!CheckOutsidePrograms(check, problem)) return Refuse(problem);
    }

    if (!options.Replays.empty()) {
        std::error_code error;
        fs::create_directories(options.Replays, error);
        if (error || !fs::is_directory(options.Replays)) return Refuse("--replays: cannot make the folder " + options.Replays);
        options.Replays = fs::absolute(options.Replays).string();
    }

    std::string seating;
    // The lambda leaves the error text in seating, which is looked at once the start-up is over;
    // on an error no series is played.
    QuietStartUp(
        "arena-eval",
        [&] {
            hooks.InitModules();
            if (hooks.SeatNamedBots) seating = hooks.SeatNamedBots();
        },
        "sizeof(tview) = ");
    if (!seating.empty()) return Refuse(seating);

    std::optional<TTempFolder> logFolder; // each series' log, until the whole ones go to --log
    if (!options.Log.empty()) {
        logFolder = TTempFolder::Make("arena-eval");
        if (!logFolder) return Refuse("--log: cannot make a temporary folder");
    }
    // One file per seed, for example 42.log for seed 42, so that each series can be read back on
    // its own below; without --log the path is empty.
    auto logOf = [&](std::uint64_t seed) { return logFolder ? logFolder->Path() + "/" + std::to_string(seed) + ".log" : std::string(); };

    std::printf("arena-eval: %d series of %d games, seeds %llu to %llu (--seed %llu plays them again), %d workers\n",
                options.Series, options.Games, static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + static_cast<std::uint64_t>(options.Series - 1)),
                static_cast<unsigned long long>(first), options.Jobs);
    // stdout is fully buffered when it goes to a file or pipe, so without the flush this line
    // could appear only much later.
    std::fflush(stdout);

    TProgressDisplay display;
    TRunOutcome outcome;
    int signal = 0;
    {
        TLocalWorkers workers([&](const TSeriesJob& job, const std::function<void(const std::string&)>& write) {
            std::unique_ptr<TReplayRecorder> recorder;
            if (!options.Replays.empty()) recorder = TReplayRecorder::InFolder(options.Replays);
            PlaySeries(TSeriesPlan{job.Seed, options.Games, logOf(job.Seed)}, [&] { hooks.SetUpSeats(options, job.Seed); },
                       write, recorder.get(), options.Strict);
        });
        outcome = RunSeries(workers, first, options.Series, options.Jobs, options.Games, [&](const TProgress& p) {
            if (display.Live()) display.Show(ProgressLine(p, display.Width()));
        });
        // Kept for the exit status at the end, and read while workers still exists.
        signal = TInterruptCatch::Signal();
    }
    display.Clear();

    // Filled by RunFactsOf with the series the statistics rest on; the failed ones are listed in
    // facts.Failed.
    std::vector<TSeriesResult> finished;
    const TRunFacts facts = RunFactsOf(first, options.Series, outcome.Series, outcome.Interrupted, outcome.Stopped,
                                  options.Games, options.Hunters, finished);
    const TSummary summary = Summarise(finished, options.Games);
    std::optional<TSummary> earlier;
    std::optional<TComparison> comparison;
    if (before) {
        earlier = Summarise(before->Series, before->Games);
        comparison = CompareRuns(summary, *earlier);
        comparison->Earlier = options.Compare;
        comparison->Notes = comparable.Notes;
    }
    std::fputs(ReportText(facts, summary, comparison).c_str(), stdout);
    for (const auto& r : facts.Failed)
        if (const std::string command = ReplayCommand(r, options.Replays, std::vector<std::string>(argv + 1, argv + argc)); !command.empty())
            std::printf("Seed %llu, to see it: %s\n", static_cast<unsigned long long>(r.Seed), command.c_str());
    // Reached with --force only, as the refusal from CheckComparable ends the program otherwise.
    if (before && before->Games != options.Games)
        std::printf("The earlier run played %d games per series, this one %d: the change is mostly that.\n", before->Games,
                    options.Games);
    std::fflush(stdout);

    // The &= below evaluates its right side even when written is already false, so a failed record
    // does not keep the plot from being tried.
    bool written = true;
    const TRunHeader header{first, options.Series, outcome.Interrupted, outcome.Stopped, SettingsJson(options, seatsGiven)};
    // The record gets outcome.Series, failed series included, whereas summary rests on the
    // finished ones alone.
    if (!options.Json.empty()) written &= WriteOutput(options.Json, RunToJson(header, outcome.Series, summary, comparison ? &*comparison : nullptr));
    if (!options.Plot.empty())
        written &= WriteOutput(options.Plot, PlotSvg(summary, earlier ? &*earlier : nullptr, options.Hunters));
    if (logFolder) {
        for (const auto& r : finished) {
            std::string text;
            if (!ReadTextFile(logOf(r.Seed), text)) continue;
            // Each series whole or not at all, as arena writes its entries.
            const char* step = "open";
            if (const int error = AppendToFile(options.Log, text, true, &step); error != 0) {
                std::fprintf(stderr, "arena-eval: cannot %s %s: %s\n", step, options.Log.c_str(), std::strerror(error));
                written = false;
                break;
            }
        }
    }

    // An interrupt decides the exit status before failures do; SIGINT stands in when no signal
    // number was caught.
    if (outcome.Interrupted) return ExitBySignal(signal != 0 ? signal : SIGINT);
    return facts.Failed.empty() && written ? ExitDone : ExitFailed;
}

#include "eval/EvalMain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/AppendFile.h"
#include "engine/Seed.h"
#include "eval/Json.h"
#include "eval/Plot.h"
#include "eval/PosixWorkers.h"
#include "eval/Report.h"
#include "eval/Series.h"
#include "eval/Summary.h"
#include "eval/Terminal.h"
#include "outside/StandardDescriptors.h"
#include "replay/Recorder.h"

namespace fs = std::filesystem;

namespace {

constexpr int BadArguments = 2;

int Refuse(const std::string& message)
{
    std::fprintf(stderr, "arena-eval: %s\n", message.c_str());
    return BadArguments;
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes or appends a whole file; a line on standard error when that fails.
bool WriteText(const std::string& path, const std::string& text, bool append = false)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "arena-eval: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

} // namespace

int EvalMain(int argc, char** argv, const TEvalHooks& hooks)
{
    OpenStandardDescriptors();
    IgnoreFileSizeSignal();
    const TParsed parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) return Refuse(parsed.Error);
    TEvalOptions options = parsed.Options;
    if (options.Help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    const std::uint64_t first = options.Seed ? *options.Seed : SeedFromClock();
    if (first > UINT64_MAX - static_cast<std::uint64_t>(options.Series - 1))
        return Refuse("--seed S: the last seed S + N - 1 would pass 18446744073709551615");
    if (options.Jobs == 0) options.Jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::optional<TRunRecord> before;
    if (!options.Compare.empty()) {
        std::string text, error;
        if (!ReadText(options.Compare, text)) return Refuse("--compare: cannot read " + options.Compare);
        before = RunFromJson(text, error);
        if (!before) return Refuse("--compare: " + options.Compare + ": " + error);
    }

    std::string problem;
    // Seats that name a compiled bot leave the outside seats before those are looked at.
    if (hooks.TakeNamedSeats) {
        problem = hooks.TakeNamedSeats(options.Outside);
        if (!problem.empty()) return Refuse(problem);
    }
    if (!CheckSandbox(options.Outside, "--no-sandbox", problem)) return Refuse(problem);
    if (options.Outside.Any() && !options.Outside.Sandboxed)
        std::fprintf(stderr, "arena-eval: --no-sandbox: the seat programs run without a sandbox, with every right of this user\n");
    std::string seatFolder; // a temporary home for the seat folders, removed at the end
    if (options.Outside.Any() && options.SeatDirs.empty()) {
        seatFolder = MakeTempFolder();
        if (seatFolder.empty()) return Refuse("cannot make a temporary folder for the seat programs");
        options.SeatDirs = seatFolder;
    }
    if (!options.SeatDirs.empty()) options.SeatDirs = fs::absolute(options.SeatDirs).string();

    if (!options.Replays.empty()) {
        std::error_code error;
        fs::create_directories(options.Replays, error);
        if (error || !fs::is_directory(options.Replays)) return Refuse("--replays: cannot make the folder " + options.Replays);
        options.Replays = fs::absolute(options.Replays).string();
    }

    std::string seating;
    QuietStartUp(
        [&] {
            hooks.InitModules();
            if (hooks.SeatNamedBots) seating = hooks.SeatNamedBots();
        },
        "sizeof(tview) = ");
    if (!seating.empty()) return Refuse(seating);

    std::string logFolder;
    if (!options.Log.empty()) {
        logFolder = MakeTempFolder();
        if (logFolder.empty()) return Refuse("--log: cannot make a temporary folder");
    }
    auto logOf = [&](std::uint64_t seed) { return logFolder.empty() ? std::string() : logFolder + "/" + std::to_string(seed) + ".log"; };

    std::printf("arena-eval: %d series of %d games, seeds %llu to %llu (--seed %llu plays them again), %d workers\n",
                options.Series, options.Games, static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + static_cast<std::uint64_t>(options.Series - 1)),
                static_cast<unsigned long long>(first), options.Jobs);
    std::fflush(stdout);

    const bool terminal = StdoutIsTerminal();
    TRunOutcome outcome;
    int signal = 0;
    {
        TPosixWorkers workers([&](std::uint64_t seed, const std::function<void(const std::string&)>& write) {
            std::unique_ptr<TReplayRecorder> recorder;
            if (!options.Replays.empty()) recorder = TReplayRecorder::InFolder(options.Replays);
            PlaySeries(TSeriesPlan{seed, options.Games, logOf(seed)}, [&] { hooks.SetUpSeats(options, seed); }, write,
                       recorder.get());
        });
        outcome = RunSeries(workers, first, options.Series, options.Jobs, options.Games, [&](const TProgress& p) {
            if (!terminal) return;
            std::printf("\r%s\x1b[K", ProgressLine(p, TerminalWidth()).c_str());
            std::fflush(stdout);
        });
        signal = TPosixWorkers::InterruptSignal();
    }
    if (terminal) std::fputs("\r\x1b[K", stdout);

    std::vector<TSeriesResult> finished;
    TRunFacts facts{first, options.Series, 0, {}, outcome.Interrupted, options.Games};
    for (const auto& r : outcome.Series) (r.Failed ? facts.Failed : finished).push_back(r);
    facts.Finished = static_cast<int>(finished.size());
    const TSummary summary = Summarise(finished, options.Games);
    std::vector<TSeatChange> changes;
    if (before) changes = CompareRuns(summary, Summarise(before->Series, before->Games));
    std::fputs(ReportText(facts, summary, changes).c_str(), stdout);
    if (before && before->Games != options.Games)
        std::printf("The earlier run played %d games per series, this one %d: the change is mostly that.\n", before->Games,
                    options.Games);
    std::fflush(stdout);

    bool written = true;
    if (!options.Json.empty()) written &= WriteText(options.Json, RunToJson(outcome.Series, summary, outcome.Interrupted));
    if (!options.Plot.empty()) written &= WriteText(options.Plot, PlotSvg(summary));
    if (!logFolder.empty()) {
        for (const auto& r : finished) {
            std::string text;
            if (!ReadText(logOf(r.Seed), text)) continue;
            // Each series whole or not at all, as arena writes its entries.
            const char* step = "open";
            if (const int error = AppendToFile(options.Log, text, true, &step); error != 0) {
                std::fprintf(stderr, "arena-eval: cannot %s %s: %s\n", step, options.Log.c_str(), std::strerror(error));
                written = false;
                break;
            }
        }
        std::error_code ignored;
        fs::remove_all(logFolder, ignored);
    }
    if (!seatFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(seatFolder, ignored);
    }

    if (outcome.Interrupted) return 128 + (signal != 0 ? signal : 2);
    return facts.Failed.empty() && written ? 0 : 1;
}

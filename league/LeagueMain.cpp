/*
 * Runs a league from the command line to the leaderboard. Options, entrants, folders and journal
 * are checked first, so that a refusal comes before any series is played. RunJobs then draws
 * series from the league and feeds each result back to it, which in turn unlocks later line-ups;
 * the journal gets the same results, and a resumed run replays them into a new league before
 * playing on. A run given a Slurm batch branches off early and plays only its task. The reports
 * are made from the league's standings, also after an interruption.
 */
#include "league/LeagueMain.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "batch/LocalWorkers.h"
#include "batch/ProgressDisplay.h"
#include "batch/SeatCheck.h"
#include "batch/SlurmWorkers.h"
#include "engine/Seed.h"
#include "front/Error.h"
#include "league/Entrants.h"
#include "league/History.h"
#include "league/FailureCommand.h"
#include "league/Journal.h"
#include "league/JournalFile.h"
#include "league/League.h"
#include "league/LineUpDetail.h"
#include "league/Options.h"
#include "league/PlayLineUp.h"
#include "league/Report.h"
#include "league/Separation.h"
#include "league/SlurmLeague.h"
#include "league/SlurmTask.h"
#include "outside/Seats.h"
#include "outside/StandardDescriptors.h"
#include "system/ProgramFolder.h"
#include "system/Files.h"
#include "system/TempFolder.h"
#include "system/Terminal.h"

namespace fs = std::filesystem;

namespace {

// Every refusal before the work starts, in the one shape every program uses.
int Refuse(const std::string& message) { return Report("arena-league", TError{message}); }

bool WriteText(const std::string& path, const std::string& text) { return WriteTextFile("arena-league", path, text); }

// Two entrants of one compiled bot never share a series: a bot may keep its state outside
// its object (pathbot does), and a bot bound to a seat cannot sit twice in it.
TSeatNeeds NeedsOf(const std::vector<TEntrant>& entrants, const TLeagueHooks& hooks)
{
    TSeatNeeds needs;
    std::map<std::string, int> botGroup;
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        const TEntrant& e = entrants[i];
        // 0 leaves the seat open: for a program, and for a compiled bot when there is no FixedSeat
        // hook.
        needs.Fixed.push_back(e.Bot.empty() || !hooks.FixedSeat ? 0 : hooks.FixedSeat(e.Bot));
        if (e.Bot.empty()) {
            // A program's group is its own index, below the number of entrants; compiled bots are
            // numbered from that number up, so the two kinds never collide. Four entrants,
            // program, @x, program, @x, get the groups 0, 4, 2, 4: the second emplace finds @x and
            // keeps its first number.
            needs.Group.push_back(static_cast<int>(i));
        } else {
            const auto it = botGroup.emplace(e.Bot, static_cast<int>(entrants.size() + botGroup.size())).first;
            needs.Group.push_back(it->second);
        }
    }
    return needs;
}

// The league's identity for the journal: what decides its line-ups and results.
std::string Identity(const std::vector<TEntrant>& entrants, const TLeagueSettings& s, int games)
{
    // The text must come out the same for the same league, so the keys keep their order of
    // insertion. The number of workers is left out, so a league can be resumed with another
    // --jobs. max_series is the value after defaults, so changing the limit makes it a different
    // league.
    nlohmann::ordered_json j;
    j["journal"] = "arena-league";
    j["seed"] = s.Seed;
    j["games"] = games;
    j["schedule"] = s.Adaptive ? "adaptive" : "rounds";
    j["until_confident"] = s.Confident;
    j["rounds"] = s.Rounds;
    j["max_series"] = s.MaxSeries;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The order of the file counts as well as the names, because line-ups and journal details
    // refer to entrants by index.
    for (const auto& e : entrants) list.push_back({e.Name, e.Seat()});
    j["entrants"] = list;
    return j.dump();
}

using TClock = std::chrono::steady_clock;

// Slurm's default largest array.
constexpr int MaxArrayTasks = 1000;

} // namespace

int LeagueMain(int argc, char** argv, const TLeagueHooks& hooks)
{
    OpenStandardDescriptors();
    IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const TLeagueParsed parsed = ParseLeagueOptions(args);
    if (!parsed.Error.empty()) return Refuse(parsed.Error);
    TLeagueOptions options = parsed.Options;
    if (options.Help) {
        std::fputs(LeagueHelpText().c_str(), stdout);
        return 0;
    }
    std::string text;
    if (!ReadTextFile(options.Entrants, text)) return Refuse("cannot read the entrants file " + options.Entrants);
    const TEntrantsFile file = ParseEntrants(text, options.Entrants, hooks.ResolveBot, hooks.KnownBots());
    if (!file.Error.empty()) return Refuse(file.Error);
    const std::vector<TEntrant>& entrants = file.Entrants;
    const TSeatNeeds needs = NeedsOf(entrants, hooks);
    if (!CanSeatFour(needs))
        return Refuse(options.Entrants + ":" + std::to_string(entrants.back().Line) +
                      ": no four entrants can share a series (entrants of one compiled bot never play together)");

    const int n = static_cast<int>(entrants.size());
    TLeagueSettings settings;
    // A seed taken from the clock is printed with the settings, so that the league can be played
    // again.
    settings.Seed = options.Seed ? *options.Seed : SeedFromClock();
    settings.Adaptive = options.Confident > 0 && !options.Uniform;
    settings.Confident = options.Confident;
    settings.Rounds = options.Rounds;
    // With 12 entrants and the default 3 rounds this is 36 series, or 1200 with --until-confident;
    // an explicit --max-series replaces either.
    settings.MaxSeries = options.MaxSeries > 0 ? options.MaxSeries : options.Confident > 0 ? 100 * n : options.Rounds * n;
    if (options.Confident >= n) return Refuse("--until-confident K: K must be below the number of entrants (" + std::to_string(n) + ")");
    // Written as a subtraction because adding the series to a seed near the top would wrap round
    // to a small number and pass the test.
    if (settings.Seed > UINT64_MAX - static_cast<std::uint64_t>(settings.MaxSeries))
        return Refuse("--seed S: the seeds S + i of the series would pass 18446744073709551615");
    // An empty name must stay empty: further down it means that no folder was asked for and a
    // temporary one may be made.
    if (!options.SeatDirs.empty()) options.SeatDirs = fs::absolute(options.SeatDirs).string();
    if (!options.Replays.empty()) {
        std::error_code error;
        fs::create_directories(options.Replays, error);
        // create_directories returns false for a folder that already exists, so the error code and
        // a look at the path decide instead of its result.
        if (error || !fs::is_directory(options.Replays)) return Refuse("--replays: cannot make the folder " + options.Replays);
        // Workers and Slurm tasks write there from other folders.
        options.Replays = fs::absolute(options.Replays).string();
    }
    TLineUpPlay play{options.Games, options.Outside, options.SeatDirs, options.Replays, hooks.SeatBots};
    // A task leaves before the journal is opened, so only the run that hands out the series writes
    // to it.
    if (!options.SlurmTask.empty()) return PlayLeagueTask(entrants, options.SlurmTask, play, hooks.InitModules);
    // On Slurm the series of a round go out as one array: the round is the natural batch.
    if (options.Jobs == 0) options.Jobs = options.Slurm ? n : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A league of 1500 entrants thus gets arrays of at most 1000 tasks, and so does --jobs 1024.
    if (options.Slurm) options.Jobs = std::min(options.Jobs, MaxArrayTasks);

    // True as soon as one entrant is not a compiled bot; a league of compiled bots alone makes no
    // temporary folder for programs.
    bool programs = false;
    for (const auto& e : entrants) programs |= e.Bot.empty();
    std::string problem;
    if (!CheckSeatPrograms("arena-league", options.Outside, programs, problem)) return Refuse(problem);
    // play was filled before the check, so it takes Outside from the options again; SeatDirs is
    // set again below for the same reason, once a temporary folder may have been chosen.
    play.Outside = options.Outside;

    const std::string identity = Identity(entrants, settings, options.Games);
    TJournal journal;
    if (!options.Journal.empty())
        if (const std::string why = OpenJournal("arena-league", options.Journal, options.Resume, identity, journal); !why.empty())
            return Refuse(why);

    // Declared outside the block of the workers, so the folder outlives every series that uses it.
    std::optional<TTempFolder> seatFolder;
    // Slurm tasks make their programs' folders on their own nodes.
    if (programs && options.SeatDirs.empty() && !options.Slurm) {
        seatFolder = TTempFolder::Make("arena-league");
        if (!seatFolder) return Refuse("cannot make a temporary folder for the programs");
        options.SeatDirs = seatFolder->Path();
    }
    play.SeatDirs = options.SeatDirs;

    TSlurmSetup slurm;
    if (options.Slurm)
        if (const std::string why = PrepareSlurm(options, identity, text, (ProgramFolder() / "arena-league").string(), slurm); !why.empty())
            return Refuse("--slurm: " + why);
    // Comes after the steps that can still refuse, such as the temporary folder and the Slurm
    // set-up. A header written before such a refusal would make the next attempt fail, because the
    // file would already hold a league.
    if (!options.Journal.empty() && !options.Resume)
        if (const std::string why = StartJournal(options.Journal, identity); !why.empty()) return Refuse(why);

    QuietStartUp("arena-league", [&] { hooks.InitModules(); }, "sizeof(tview) = ");

    double ownSeconds = 0; // the league's own work: scheduling, rating, journal
    const auto ownStart = TClock::now();
    TLeague league(needs, settings);
    // Journal records go through the same Finished as live results, so ratings and line-ups are
    // rebuilt step by step. Records beyond the series limit are skipped; a record whose line-up
    // differs from the one decided here stops the run.
    for (const auto& o : journal.Series)
        if (o.Index < settings.MaxSeries && !league.Finished(o))
            return Refuse("--resume: the journal " + options.Journal + " does not fit this league (series " +
                          std::to_string(o.Index) + ")");
    ownSeconds += std::chrono::duration<double>(TClock::now() - ownStart).count();
    // Can be less than the number of records, which are written as series end and may have gaps.
    // From a journal with series 0, 1 and 3 the league rates two, keeps 3 waiting, and starts
    // again with series 2.
    const int resumed = league.Rated();

    const std::string schedule =
        settings.Adaptive       ? fmt::format("adaptive line-ups until the top {} are separated, at most {} series", settings.Confident, settings.MaxSeries)
        : settings.Confident > 0 ? fmt::format("whole rounds until the top {} are separated, at most {} series", settings.Confident, settings.MaxSeries)
                                 : fmt::format("{} series in {} rounds", league.Planned(), settings.Rounds);
    const std::string where = options.Slurm ? fmt::format("on Slurm{}, job arrays of up to {} tasks",
                                                          options.Partition.empty() ? "" : " partition " + options.Partition, options.Jobs)
                                            : fmt::format("{} workers", options.Jobs);
    fmt::print("arena-league: {} entrants, {}, series of {} games, seed {} (--seed {} plays it again), {}\n", n, schedule,
               options.Games, settings.Seed, settings.Seed, where);
    if (resumed > 0 || !journal.Series.empty())
        std::printf("Resumed from %s: %zu series already played\n", options.Journal.c_str(), journal.Series.size());
    std::fflush(stdout);

    TProgressDisplay display;
    std::vector<std::string> failures;
    bool journalBroken = false;
    TRunOutcome outcome;
    int signal = 0;
    const auto runStart = TClock::now();
    // Starting at -1 lets the first update through: at 0 seconds the difference is already 1,
    // above the 0.2 needed.
    double shown = -1;
    int shownRated = -1;
    {
        // The block ends the workers before the leaderboard is printed.
        std::unique_ptr<TWorkerHost> workers;
        if (options.Slurm) {
            workers = std::make_unique<TSlurmWorkers>(slurm);
        } else {
            // entrants and play are captured by reference, so both must outlive the workers and
            // play must have its final values by now.
            workers = std::make_unique<TLocalWorkers>([&](const TSeriesJob& job, const std::function<void(const std::string&)>& write) {
                PlayLineUp(entrants, job, play, write);
            });
        }
        outcome = RunJobs(
            *workers, options.Jobs, options.Games,
            [&]() -> std::optional<TSeriesJob> {
                const auto start = TClock::now();
                const auto index = league.Next();
                ownSeconds += std::chrono::duration<double>(TClock::now() - start).count();
                // No series now need not mean the end: the next line-up may still wait for a
                // rating. The end is told by the result callback, which returns false once the
                // league is over.
                if (!index) return std::nullopt;
                return league.JobOf(*index);
            },
            [&](const TSeriesResult& r) {
                const auto start = TClock::now();
                // The messages are kept until the progress line is cleared. A failed series still
                // goes on to the journal and to Finished, since rating moves strictly in order and
                // would halt at a gap.
                if (r.Failed) {
                    failures.push_back("Series " + std::to_string(r.Index) + " (seed " + std::to_string(r.Seed) + ") failed: " + r.Failure);
                    if (const std::string command = FailureCommand(r, entrants, options.Games, options.Replays, args); !command.empty())
                        failures.push_back("Series " + std::to_string(r.Index) + ", to see it: " + command);
                }
                if (!options.Journal.empty() && !journalBroken) {
                    const char* step = "open";
                    if (const int error = AppendToFile(options.Journal, JournalRecord(r), false, &step); error != 0) {
                        std::fprintf(stderr, "arena-league: cannot %s %s: %s; the league goes on without it\n", step,
                                     options.Journal.c_str(), std::strerror(error));
                        // After one failed write nothing more is appended, so a partial record can
                        // only stand at the end of the file, where a resume can cut it off. The
                        // exit status reports the failure.
                        journalBroken = true;
                    }
                }
                league.Finished(r);
                ownSeconds += std::chrono::duration<double>(TClock::now() - start).count();
                return !league.Over();
            },
            [&](long, double seconds) {
                // A few updates a second are enough to read, and cheap.
                if (!display.Live() || (seconds - shown < 0.2 && league.Rated() == shownRated)) return;
                shown = seconds;
                shownRated = league.Rated();
                std::vector<std::string> top;
                const auto order = LeaderboardOrder(league.Standings());
                for (std::size_t i = 0; i < order.size() && i < 4; ++i) top.push_back(entrants[static_cast<std::size_t>(order[i])].Name);
                // Without a stop rule the planned number is what will be played; with one it is
                // only an upper bound.
                const bool exact = settings.Confident == 0;
                // Resumed series are taken off both numbers because seconds covers this run alone:
                // with 40 of 100 resumed and 10 rated since, the line is given 10 of 60, not 50 of
                // 100.
                display.Show(LeagueProgressLine(league.Rated() - resumed, league.Planned() - resumed, exact, seconds, top,
                                                display.Width()));
            },
            // On Slurm each wait lists the shared folder: twice a second is soon enough.
            options.Slurm ? 500 : 250);
        signal = TInterruptCatch::Signal();
    }
    const double runSeconds = std::chrono::duration<double>(TClock::now() - runStart).count();
    display.Clear();

    if (outcome.Interrupted) std::printf("Interrupted: the leaderboard holds the series rated so far.\n");
    for (const auto& f : failures) std::printf("%s\n", f.c_str());
    const auto order = LeaderboardOrder(league.Standings());
    // Uses the league's own z, as the table below does, so that borders and intervals are judged
    // by the same measure.
    const auto settled = SettledBorders(RatingsOf(league.Standings()), order, league.Z());
    std::fputs(RatedLine(league.Rated(), settings.Confident, league.Confident(), outcome.Interrupted, settled).c_str(), stdout);
    std::fputs(LeaderboardTable(entrants, league.Standings(), league.Z()).c_str(), stdout);
    std::fputs(FaultLines(entrants, league.Standings()).c_str(), stdout);
    const std::string final = FinalLine(entrants, league.Standings(), needs, (ProgramFolder() / "game").string(),
                                        (ProgramFolder() / "arena").string());
    if (!final.empty()) std::printf("The top four's final, live:\n  %s\n", final.c_str());
    std::fflush(stdout);

    // A broken journal counts as an output that failed. The &= below evaluates its right side
    // regardless, so one file that cannot be written does not keep the others from being tried.
    bool written = !journalBroken;
    if (!options.Json.empty()) {
        written &= WriteText(options.Json, LeagueJson(entrants, league, settings.Seed, options.Games, outcome.Interrupted,
                                                      runSeconds, ownSeconds, !options.Replays.empty()));
    }
    if (!options.Plot.empty()) written &= WriteText(options.Plot, LeaguePlotSvg(entrants, league.Standings(), settings.Confident > 0 ? settings.Confident : 4));
    if (!options.PlotHistory.empty()) written &= WriteText(options.PlotHistory, HistorySvg(entrants, league));
    // Comes after the reports, so an interrupted league still leaves its files. SIGINT stands in
    // when no signal number was recorded.
    if (outcome.Interrupted) return ExitBySignal(signal != 0 ? signal : SIGINT);
    return failures.empty() && written ? ExitDone : ExitFailed;
}

/*
 * Reads the command line into a TLeagueOptions through callbacks that check each value and store
 * it as it is met. Rules that span several options are tested afterwards in Mismatch, when all of
 * them are known. Limits that depend on the number of entrants are left to LeagueMain, which has
 * read the file. Zero and the empty string mostly mean that an option was not given, and the
 * ranges here keep those values from being typed.
 */
#include "league/Options.h"

#include <fmt/format.h>

#include "engine/Seed.h"
#include "front/CommandLine.h"
#include "front/OptionValues.h"

namespace {

// Ten minutes, the upper bound shared by the three time limits.
constexpr int MostMs = 600000;

using TWrong = std::optional<std::string>;

// The callbacks keep references into o, so o must outlive the returned object and stay where it
// is.
TCommandLine CommandLine(TLeagueOptions& o)
{
    TCommandLine line("arena-league", "ENTRANTS [OPTION]...",
                      "Ranks the entrants of the file ENTRANTS by a skill rating over many series of four,\n"
                      "played on every core without screen or sound.\n\n"
                      "ENTRANTS holds one entrant a line, NAME = COMMAND (a program, as ARENA_SEAT_n takes it)\n"
                      "or NAME = @BOT (a compiled bot by its folder name); # starts a comment.\n");
    line.Value("--seed", "S", "series i plays seed S + i; the line-ups come from S too (default: from the clock, printed)",
               [&o](const std::string& v) -> TWrong {
                   // Stored before it is tested: bad text leaves the seed empty, and the message
                   // then refuses the run, so the empty value is not taken for a wish to use the
                   // clock.
                   o.Seed = ParseSeed(v);
                   if (o.Seed) return std::nullopt;
                   return fmt::format("--seed needs a whole number from 0 to 18446744073709551615, not \"{}\"", v);
               });
    line.Value("--rounds", "R", "play R whole rounds, each entrant in every seat once a round (default 3)",
               WholeNumber("--rounds", 1, 10000, o.Rounds));
    // The number may be missing: --until-confident alone means K = 4, while --until-confident 2
    // goes through the range check. The range starts at 1 because 0 stands for a league without
    // the stop rule.
    line.OptionalNumber("--until-confident", "[K]", "adaptive line-ups until the top K (default 4) are separated with 95 % confidence",
                        [&o, number = WholeNumber("--until-confident", 1, 999, o.Confident)](const std::string& v) -> TWrong {
                            if (!v.empty()) return number(v);
                            o.Confident = 4;
                            return std::nullopt;
                        });
    line.Flag("--uniform", "with --until-confident: whole rounds instead of adaptive line-ups (for comparison)", [&o] { o.Uniform = true; });
    // 0 is out of range here and so keeps its meaning of not given, from which LeagueMain works
    // out the limit.
    line.Value("--max-series", "N", "never more than N series (default: the rounds, or 100 per entrant)",
               WholeNumber("--max-series", 1, 10000000, o.MaxSeries));
    // As above, 0 cannot be typed, and LeagueMain takes it as the sign to choose the number
    // itself.
    line.Value("--jobs", "J", "J worker processes at a time (default: one per core); with --slurm, at most J tasks an array",
               WholeNumber("--jobs", 1, 1024, o.Jobs));
    line.Value("--games", "G", "games per series, 1 to 74 (default 74), for quick checks", WholeNumber("--games", 1, 74, o.Games));
    line.Value("--journal", "FILE", "append every finished series to FILE as it ends", FileName("--journal", o.Journal));
    line.Flag("--resume", "continue the league of --journal FILE where it stopped", [&o] { o.Resume = true; });
    line.Value("--json", "FILE", "write the leaderboard and every series as JSON", FileName("--json", o.Json));
    line.Value("--plot", "FILE.svg", "draw every entrant's rating with its interval", FileName("--plot", o.Plot));
    line.Value("--plot-history", "FILE.svg", "draw every entrant's rating, mu +- sigma, after each series played",
               FileName("--plot-history", o.PlotHistory));
    line.Value("--replays", "DIR", "record every series as DIR/series-INDEX-seed-SEED.arp (arena-replay shows it)",
               FileName("--replays", o.Replays));
    line.Value("--move-ms", "MS", "time for each answer of a program (default 100)", WholeNumber("--move-ms", 1, MostMs, o.Outside.Limits.MoveMs));
    line.Value("--start-ms", "MS", "time for its name and the first answer of every game (default 2000)",
               WholeNumber("--start-ms", 1, MostMs, o.Outside.Limits.StartMs));
    line.Value("--hang-ms", "MS", "a program silent for this long is ended (default 10000)",
               WholeNumber("--hang-ms", 1, MostMs, o.Outside.Limits.HangMs));
    line.Flag("--no-sandbox", "run the programs without a sandbox (for debugging your own program)", [&o] { o.Outside.Sandboxed = false; });
    line.Value("--seat-dirs", "DIR", "keep each program's folder as DIR/SEED/N (default: removed after the run)", FileName("--seat-dirs", o.SeatDirs));
    line.Flag("--slurm", "play on a Slurm cluster: each round a job array (needs --journal on a shared folder)", [&o] { o.Slurm = true; });
    // An empty name is refused because an empty Partition already means the cluster's default.
    line.Value("--partition", "P", "with --slurm: the cluster's partition P (default: the cluster's default)", [&o](const std::string& v) -> TWrong {
        if (v.empty()) return std::string("--partition needs a name");
        o.Partition = v;
        return std::nullopt;
    });
    line.Value("--slurm-task", "BATCH", "(run by --slurm on a node) play the series of this task of the array", FileName("--slurm-task", o.SlurmTask));
    // Called for each argument that is not an option; the first becomes the entrants file, and a
    // second is refused by name.
    line.Arguments([&o](const std::string& file) -> TWrong {
        if (!o.Entrants.empty()) return fmt::format("one entrants file, not \"{}\" too", file);
        o.Entrants = file;
        return std::nullopt;
    });
    line.Closing("Example: arena-league bots.txt --until-confident --seed 1 --journal league.jnl --plot ratings.svg\n"
                 "On a cluster: arena-league bots.txt --slurm --journal /shared/league/journal (same leaderboard as here).\n"
                 "Exit status: 0 done, 1 a series failed, 2 bad arguments or entrants file, 130 interrupted.\n");
    return line;
}

// What no single option can tell: the options that need one another.
TWrong Mismatch(const TLeagueOptions& o)
{
    // The first rule broken gives the message, so a missing entrants file is reported ahead of any
    // clash between options.
    if (o.Entrants.empty()) return "no entrants file";
    if (o.Resume && o.Journal.empty()) return "--resume needs --journal FILE";
    if (o.Uniform && o.Confident == 0) return "--uniform goes with --until-confident";
    if (!o.Partition.empty() && !o.Slurm) return "--partition goes with --slurm";
    // The journal is required here because the batch files and reports of the tasks are placed by
    // it.
    if (o.Slurm && o.Journal.empty()) return "--slurm needs --journal FILE in a folder every node shares (the tasks' reports go beside it)";
    return std::nullopt;
}

} // namespace

TLeagueParsed ParseLeagueOptions(const std::vector<std::string>& args)
{
    TLeagueParsed parsed;
    TCommandLine line = CommandLine(parsed.Options);
    auto refused = line.Parse(args);
    // Known only after Parse has gone through the arguments.
    parsed.Options.Help = line.HelpAsked();
    // Help skips the rules between options: a bare --help has no entrants file and would otherwise
    // be refused. An error from Parse also stands as it is, since options read only in part could
    // break a rule by accident.
    if (!refused && !parsed.Options.Help)
        if (const auto wrong = Mismatch(parsed.Options)) refused = line.Refusal(*wrong);
    if (refused) parsed.Error = refused->Message;
    return parsed;
}

std::string LeagueHelpText()
{
    // Building the command line needs an options object to refer to; nothing is parsed, so its
    // values do not matter.
    TLeagueOptions unused;
    return CommandLine(unused).HelpText();
}

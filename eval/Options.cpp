/*
 * Builds one table of options whose handlers check each value and store it straight into a
 * TEvalOptions. ParseOptions ties that table to the options it returns and runs it over the
 * arguments. HelpText and OptionUsages build the same table on a throwaway object and read only
 * its declarations, so parser and help cannot drift apart. The handlers hold references, so the
 * options object must live at least as long as the table.
 */
#include "eval/Options.h"

#include <fmt/format.h>

#include "engine/Seed.h"
#include "front/CommandLine.h"
#include "front/OptionValues.h"

namespace {

// The default of Games in TEvalOptions and the help text of --games repeat this number, so they
// have to change together.
constexpr int MaxGames = 74;
// Ten minutes, the upper bound shared by the four time limits of outside programs.
constexpr int MostMs = 600000;

using TWrong = std::optional<std::string>;

// A handler returns nothing when it took the value, or else the message that refuses it. The
// handlers keep references into o, so o must outlive the returned object.
TCommandLine CommandLine(TEvalOptions& o)
{
    TCommandLine line("arena-eval", "[OPTION]...",
                      "Plays many seeded series of arena's games on every core, without screen or sound,\n"
                      "and prints each seat's mean points with a 95 % confidence interval.\n");
    line.Value("--series", "N", "play N series (default 20)", WholeNumber("--series", 1, 10000, o.Series));
    // The parsed result goes into o.Seed before it is checked, so a refused value leaves Seed
    // empty, just as if the option had not been given. The returned message is what tells the two
    // cases apart.
    line.Value("--seed", "S", "seeds S, S+1, ... (default: from the clock, printed)", [&o](const std::string& v) -> TWrong {
        o.Seed = ParseSeed(v);
        if (o.Seed) return std::nullopt;
        return fmt::format("--seed needs a whole number from 0 to 18446744073709551615, not \"{}\"", v);
    });
    // The range starts at 1, so the 0 that Jobs starts with keeps its meaning of one per core and
    // cannot be typed in.
    line.Value("--jobs", "J", "J worker processes at a time (default: one per core)", WholeNumber("--jobs", 1, 1024, o.Jobs));
    line.Value("--games", "G", "games per series, 1 to 74 (default 74), for quick checks", WholeNumber("--games", 1, MaxGames, o.Games));
    line.Value("--json", "FILE", "write every series and the summary as JSON", FileName("--json", o.Json));
    line.Value("--compare", "OLD.json", "show each seat's difference against an earlier --json run", FileName("--compare", o.Compare));
    line.Value("--log", "FILE", "append every series in the turnex.log format, as arena writes it", FileName("--log", o.Log));
    line.Value("--plot", "FILE.svg", "draw the table as a chart: mean points per seat with 95 % intervals", FileName("--plot", o.Plot));
    line.Value("--seat", "N=CMD", "seat N (1 to 4) is played by the program CMD (/bin/sh -c CMD); N=@NAME: by the bot of bots/NAME/",
               [&o](const std::string& v) -> TWrong {
                   std::string error;
                   if (ParseSeatAssignment(v, o.Outside, error)) return std::nullopt;
                   return "--seat: " + error;
               });
    // This limit and the other three go into the one Limits of o.Outside, so there is a single set
    // of limits and not one for each seat.
    line.Value("--move-ms", "MS", "time for each answer of a --seat program (default 100)",
               WholeNumber("--move-ms", 1, MostMs, o.Outside.Limits.MoveMs));
    line.Value("--start-ms", "MS", "time for its name and the first answer of every game (default 2000)",
               WholeNumber("--start-ms", 1, MostMs, o.Outside.Limits.StartMs));
    line.Value("--hang-ms", "MS", "a --seat program silent for this long is ended (default 10000)",
               WholeNumber("--hang-ms", 1, MostMs, o.Outside.Limits.HangMs));
    // Unlike the other flags, this one clears a setting instead of turning one on.
    line.Flag("--no-sandbox", "run --seat programs without a sandbox (for debugging your own program)",
              [&o] { o.Outside.Sandboxed = false; });
    line.Value("--seat-dirs", "DIR", "keep each --seat program's folder as DIR/SEED/N (default: removed after the run)",
               FileName("--seat-dirs", o.SeatDirs));
    line.Value("--replays", "DIR", "record every series as a replay file in DIR, named by seed and line-up (arena-replay shows it)",
               FileName("--replays", o.Replays));
    line.Value("--end-ms", "MS", "after the series, the time a --seat program has to exit (default 1000)",
               WholeNumber("--end-ms", 1, MostMs, o.Outside.Limits.EndMs));
    line.Value("--seat-logs", "DIR", "keep each --seat program's standard error as DIR/SEED-seat-N.txt", FileName("--seat-logs", o.SeatLogs));
    line.Flag("--strict", "stop at the first bad turn or program end of a --seat program and name it", [&o] { o.Strict = true; });
    line.Flag("--force", "--compare even with a run of other games per series", [&o] { o.Force = true; });
    line.Flag("--hunters", "show the hunters (seats 5 to 8) in the table and the chart", [&o] { o.Hunters = true; });
    line.Value("--shard", "K/N", "play only the K-th of N even parts of the seeds (needs --seed; see --merge)",
               [&o](const std::string& v) -> TWrong {
                   const auto slash = v.find('/');
                   // Without a slash both numbers stay empty and the check below refuses the text.
                   // "2/4" gives index 2 and count 4; "0/4" fails the lower bound of 1, and "5/4"
                   // reads well but is refused because 5 is more than 4.
                   const auto count = slash == std::string::npos ? std::nullopt : ReadWholeNumber(std::string_view(v).substr(slash + 1), 1, 10000);
                   const auto index = slash == std::string::npos ? std::nullopt : ReadWholeNumber(std::string_view(v).substr(0, slash), 1, 10000);
                   if (!count || !index || *index > *count) return fmt::format("--shard needs K/N with 1 <= K <= N, not \"{}\"", v);
                   // Stored only once both numbers have passed, so a refused value changes neither
                   // field.
                   o.ShardIndex = *index;
                   o.ShardCount = *count;
                   return std::nullopt;
               });
    line.Flag("--merge", "the table of the --json files that follow (shards of one run), nothing played", [&o] { o.Merge = true; });
    // The files of --merge are the only arguments that are not options.
    line.Arguments([&o](const std::string& file) -> TWrong {
        // The flag is looked at when the argument is handled, so a bare word is refused unless
        // --merge has taken effect by then.
        if (!o.Merge) return fmt::format("unknown argument \"{}\"", file);
        // The order is kept: MergeRuns reads the files in this order and hands the same list to
        // MergeRecords, where names and records go together by position.
        o.MergeFiles.push_back(file);
        return std::nullopt;
    });
    line.Closing("Series s plays exactly the games of ARENA_SEED=s arena.\n"
                 "Example: arena-eval --series 50 --seed 1 --json after.json --compare before.json\n"
                 "Shards: arena-eval --series 100 --seed 1 --shard 2/4 --json part2.json (on each machine), then\n"
                 "        arena-eval --merge part1.json part2.json part3.json part4.json --json all.json\n"
                 "Exit status: 0 all series played, 1 a series failed or --strict stopped the run, 2 bad arguments\n"
                 "or a run that cannot start (a seat command, an output file, --compare, --merge), 130 interrupted.\n");
    return line;
}

} // namespace

// Look at Error before using Options: the handlers store values as they run, so a refused command
// line may leave some of them set.
TParsed ParseOptions(const std::vector<std::string>& args)
{
    TParsed parsed;
    TCommandLine line = CommandLine(parsed.Options);
    if (const auto refused = line.Parse(args)) parsed.Error = refused->Message;
    // Read after a refusal too, so Help and Error can both be set.
    parsed.Options.Help = line.HelpAsked();
    return parsed;
}

// The handlers need an object to refer to, although no argument is parsed here.
std::string HelpText()
{
    TEvalOptions unused;
    return CommandLine(unused).HelpText();
}

// Comes from the same table as the parser, so a new option shows up here without further work.
std::vector<std::pair<std::string, std::string>> OptionUsages()
{
    TEvalOptions unused;
    return CommandLine(unused).Usages();
}

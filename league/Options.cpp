#include "league/Options.h"

#include <charconv>
#include <string_view>

#include "engine/Seed.h"

namespace {

struct TRow {
    std::string_view Name;
    std::string_view Value; // empty: a flag; "[K]": a value that may be left out
    std::string_view Help;
    std::optional<std::string> (*Apply)(TLeagueOptions& o, std::string_view value);
};

std::optional<std::string> Number(std::string_view name, std::string_view text, int low, int high, int& out)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= low && value <= high) {
        out = value;
        return std::nullopt;
    }
    return std::string(name) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not \"" + std::string(text) + "\"";
}

std::optional<std::string> FileName(std::string_view name, std::string_view text, std::string& out)
{
    if (text.empty()) return std::string(name) + " needs a file name";
    out = text;
    return std::nullopt;
}

const std::vector<TRow> Rows = {
    {"--seed", "S", "series i plays seed S + i; the line-ups come from S too (default: from the clock, printed)",
     [](TLeagueOptions& o, std::string_view v) -> std::optional<std::string> {
         o.Seed = ParseSeed(v);
         if (o.Seed) return std::nullopt;
         return "--seed needs a whole number from 0 to 18446744073709551615, not \"" + std::string(v) + "\"";
     }},
    {"--rounds", "R", "play R whole rounds, each entrant in every seat once a round (default 3)",
     [](TLeagueOptions& o, std::string_view v) { return Number("--rounds", v, 1, 10000, o.Rounds); }},
    {"--until-confident", "[K]", "adaptive line-ups until the top K (default 4) are separated with 95 % confidence",
     [](TLeagueOptions& o, std::string_view v) -> std::optional<std::string> {
         if (!v.empty()) return Number("--until-confident", v, 1, 999, o.Confident);
         o.Confident = 4;
         return std::nullopt;
     }},
    {"--uniform", "", "with --until-confident: whole rounds instead of adaptive line-ups (for comparison)",
     [](TLeagueOptions& o, std::string_view) -> std::optional<std::string> {
         o.Uniform = true;
         return std::nullopt;
     }},
    {"--max-series", "N", "never more than N series (default: the rounds, or 100 per entrant)",
     [](TLeagueOptions& o, std::string_view v) { return Number("--max-series", v, 1, 10000000, o.MaxSeries); }},
    {"--jobs", "J", "J worker processes at a time (default: one per core); with --slurm, at most J tasks an array",
     [](TLeagueOptions& o, std::string_view v) { return Number("--jobs", v, 1, 1024, o.Jobs); }},
    {"--games", "G", "games per series, 1 to 74 (default 74), for quick checks",
     [](TLeagueOptions& o, std::string_view v) { return Number("--games", v, 1, 74, o.Games); }},
    {"--journal", "FILE", "append every finished series to FILE as it ends",
     [](TLeagueOptions& o, std::string_view v) { return FileName("--journal", v, o.Journal); }},
    {"--resume", "", "continue the league of --journal FILE where it stopped",
     [](TLeagueOptions& o, std::string_view) -> std::optional<std::string> {
         o.Resume = true;
         return std::nullopt;
     }},
    {"--json", "FILE", "write the leaderboard and every series as JSON",
     [](TLeagueOptions& o, std::string_view v) { return FileName("--json", v, o.Json); }},
    {"--plot", "FILE.svg", "draw every entrant's rating with its interval",
     [](TLeagueOptions& o, std::string_view v) { return FileName("--plot", v, o.Plot); }},
    {"--move-ms", "MS", "time for each answer of a program (default 100)",
     [](TLeagueOptions& o, std::string_view v) { return Number("--move-ms", v, 1, 600000, o.Outside.Limits.MoveMs); }},
    {"--start-ms", "MS", "time for its name and the first answer of every game (default 2000)",
     [](TLeagueOptions& o, std::string_view v) { return Number("--start-ms", v, 1, 600000, o.Outside.Limits.StartMs); }},
    {"--hang-ms", "MS", "a program silent for this long is ended (default 10000)",
     [](TLeagueOptions& o, std::string_view v) { return Number("--hang-ms", v, 1, 600000, o.Outside.Limits.HangMs); }},
    {"--no-sandbox", "", "run the programs without a sandbox (for debugging your own program)",
     [](TLeagueOptions& o, std::string_view) -> std::optional<std::string> {
         o.Outside.Sandboxed = false;
         return std::nullopt;
     }},
    {"--seat-dirs", "DIR", "keep each program's folder as DIR/SEED/N (default: removed after the run)",
     [](TLeagueOptions& o, std::string_view v) { return FileName("--seat-dirs", v, o.SeatDirs); }},
    {"--slurm", "", "play on a Slurm cluster: each round a job array (needs --journal on a shared folder)",
     [](TLeagueOptions& o, std::string_view) -> std::optional<std::string> {
         o.Slurm = true;
         return std::nullopt;
     }},
    {"--partition", "P", "with --slurm: the cluster's partition P (default: the cluster's default)",
     [](TLeagueOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("--partition needs a name");
         o.Partition = v;
         return std::nullopt;
     }},
    {"--slurm-task", "BATCH", "(run by --slurm on a node) play the series of this task of the array",
     [](TLeagueOptions& o, std::string_view v) { return FileName("--slurm-task", v, o.SlurmTask); }},
    {"--help", "", "show this help",
     [](TLeagueOptions& o, std::string_view) -> std::optional<std::string> {
         o.Help = true;
         return std::nullopt;
     }},
};

bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

} // namespace

TLeagueParsed ParseLeagueOptions(const std::vector<std::string>& args)
{
    TLeagueParsed parsed;
    auto fail = [&](const std::string& error) {
        parsed.Error = error;
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            if (!parsed.Options.Entrants.empty()) return fail("one entrants file, not \"" + std::string(arg) + "\" too");
            parsed.Options.Entrants = arg;
            continue;
        }
        const std::string_view name = arg.substr(0, arg.find('='));
        const TRow* row = nullptr;
        for (const auto& r : Rows)
            if (r.Name == name) row = &r;
        if (row == nullptr) return fail("unknown option \"" + std::string(arg) + "\" (arena-league --help lists them)");
        std::string_view value;
        const bool inlineValue = name.size() < arg.size();
        if (inlineValue) value = arg.substr(name.size() + 1);
        if (row->Value.empty()) {
            if (inlineValue) return fail(std::string(name) + " takes no value");
        } else if (row->Value == "[K]") {
            if (!inlineValue && i + 1 < args.size() && AllDigits(args[i + 1])) value = args[++i];
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(std::string(name) + " needs a value: " + std::string(name) + " " + std::string(row->Value));
            value = args[++i];
        }
        if (auto error = row->Apply(parsed.Options, value)) return fail(*error);
    }
    if (parsed.Options.Help) return parsed;
    if (parsed.Options.Entrants.empty()) return fail("no entrants file (arena-league ENTRANTS [OPTION]...; --help)");
    if (parsed.Options.Resume && parsed.Options.Journal.empty()) return fail("--resume needs --journal FILE");
    if (parsed.Options.Uniform && parsed.Options.Confident == 0) return fail("--uniform goes with --until-confident");
    if (!parsed.Options.Partition.empty() && !parsed.Options.Slurm) return fail("--partition goes with --slurm");
    if (parsed.Options.Slurm && parsed.Options.Journal.empty())
        return fail("--slurm needs --journal FILE in a folder every node shares (the tasks' reports go beside it)");
    return parsed;
}

std::string LeagueHelpText()
{
    std::string text = "Usage: arena-league ENTRANTS [OPTION]...\n"
                       "Ranks the entrants of the file ENTRANTS by a skill rating over many series of four,\n"
                       "played on every core without screen or sound.\n\n"
                       "ENTRANTS holds one entrant a line, NAME = COMMAND (a program, as ARENA_SEAT_n takes it)\n"
                       "or NAME = @BOT (a compiled bot by its folder name); # starts a comment.\n\n";
    for (const auto& r : Rows) {
        std::string left = "  " + std::string(r.Name) + (r.Value.empty() ? "" : " " + std::string(r.Value));
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + std::string(r.Help) + "\n";
    }
    text += "\nExample: arena-league bots.txt --until-confident --seed 1 --journal league.jnl --plot ratings.svg\n"
            "On a cluster: arena-league bots.txt --slurm --journal /shared/league/journal (same leaderboard as here).\n"
            "Exit status: 0 done, 1 a series failed, 2 bad arguments or entrants file, 130 interrupted.\n";
    return text;
}

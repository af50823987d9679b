#include "eval/Options.h"

#include <charconv>

#include "engine/Seed.h"

namespace {

constexpr int MaxGames = 74;

std::optional<int> WholeNumber(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<std::string> Number(std::string_view name, std::string_view text, int low, int high, int& out)
{
    if (auto v = WholeNumber(text, low, high)) {
        out = *v;
        return std::nullopt;
    }
    return std::string(name) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not " + Quoted(text);
}

std::optional<std::string> FileName(std::string_view name, std::string_view text, std::string& out)
{
    if (text.empty()) return std::string(name) + " needs a file name";
    out = text;
    return std::nullopt;
}

const std::vector<TOptionRow> Rows = {
    {"--series", "N", "play N series (default 20)",
     [](TEvalOptions& o, std::string_view v) { return Number("--series", v, 1, 10000, o.Series); }},
    {"--seed", "S", "seeds S, S+1, ... (default: from the clock, printed)",
     [](TEvalOptions& o, std::string_view v) -> std::optional<std::string> {
         o.Seed = ParseSeed(v);
         if (o.Seed) return std::nullopt;
         return "--seed needs a whole number from 0 to 18446744073709551615, not " + Quoted(v);
     }},
    {"--jobs", "J", "J worker processes at a time (default: one per core)",
     [](TEvalOptions& o, std::string_view v) { return Number("--jobs", v, 1, 1024, o.Jobs); }},
    {"--games", "G", "games per series, 1 to 74 (default 74), for quick checks",
     [](TEvalOptions& o, std::string_view v) { return Number("--games", v, 1, MaxGames, o.Games); }},
    {"--json", "FILE", "write every series and the summary as JSON",
     [](TEvalOptions& o, std::string_view v) { return FileName("--json", v, o.Json); }},
    {"--compare", "OLD.json", "show each seat's difference against an earlier --json run",
     [](TEvalOptions& o, std::string_view v) { return FileName("--compare", v, o.Compare); }},
    {"--log", "FILE", "append every series in the turnex.log format, as arena writes it",
     [](TEvalOptions& o, std::string_view v) { return FileName("--log", v, o.Log); }},
    {"--plot", "FILE.svg", "draw the table as a chart: mean points per seat with 95 % intervals",
     [](TEvalOptions& o, std::string_view v) { return FileName("--plot", v, o.Plot); }},
    {"--seat", "N=CMD", "seat N (1 to 4) is played by the program CMD (/bin/sh -c CMD); N=@NAME: by the bot of bots/NAME/",
     [](TEvalOptions& o, std::string_view v) -> std::optional<std::string> {
         std::string error;
         if (ParseSeatAssignment(v, o.Outside, error)) return std::nullopt;
         return "--seat: " + error;
     }},
    {"--move-ms", "MS", "time for each answer of a --seat program (default 100)",
     [](TEvalOptions& o, std::string_view v) { return Number("--move-ms", v, 1, 600000, o.Outside.Limits.MoveMs); }},
    {"--start-ms", "MS", "time for its name and the first answer of every game (default 2000)",
     [](TEvalOptions& o, std::string_view v) { return Number("--start-ms", v, 1, 600000, o.Outside.Limits.StartMs); }},
    {"--hang-ms", "MS", "a --seat program silent for this long is ended (default 10000)",
     [](TEvalOptions& o, std::string_view v) { return Number("--hang-ms", v, 1, 600000, o.Outside.Limits.HangMs); }},
    {"--no-sandbox", "", "run --seat programs without a sandbox (for debugging your own program)",
     [](TEvalOptions& o, std::string_view) -> std::optional<std::string> {
         o.Outside.Sandboxed = false;
         return std::nullopt;
     }},
    {"--seat-dirs", "DIR", "keep each --seat program's folder as DIR/SEED/N (default: removed after the run)",
     [](TEvalOptions& o, std::string_view v) { return FileName("--seat-dirs", v, o.SeatDirs); }},
    {"--replays", "DIR", "record every series as a replay file in DIR, named by seed and line-up (arena-replay shows it)",
     [](TEvalOptions& o, std::string_view v) { return FileName("--replays", v, o.Replays); }},
    {"--help", "", "show this help",
     [](TEvalOptions& o, std::string_view) -> std::optional<std::string> {
         o.Help = true;
         return std::nullopt;
     }},
};

} // namespace

const std::vector<TOptionRow>& OptionTable() { return Rows; }

TParsed ParseOptions(const std::vector<std::string>& args)
{
    TParsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg.substr(0, arg.find('='));
        const TOptionRow* row = nullptr;
        for (const auto& r : Rows)
            if (r.Name == name) row = &r;
        if (row == nullptr) {
            parsed.Error = "unknown option " + Quoted(arg) + " (arena-eval --help lists them)";
            return parsed;
        }
        std::string_view value;
        const bool inlineValue = name.size() < arg.size();
        if (row->Value.empty()) {
            if (inlineValue) {
                parsed.Error = std::string(name) + " takes no value";
                return parsed;
            }
        } else if (inlineValue) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.Error = std::string(name) + " needs a value: " + std::string(name) + " " + std::string(row->Value);
            return parsed;
        }
        if (auto error = row->Apply(parsed.Options, value)) {
            parsed.Error = *error;
            return parsed;
        }
    }
    return parsed;
}

std::string HelpText()
{
    std::string text = "Usage: arena-eval [OPTION]...\n"
                       "Plays many seeded series of arena's games on every core, without screen or sound,\n"
                       "and prints each seat's mean points with a 95 % confidence interval.\n\n";
    for (const auto& r : Rows) {
        std::string left = "  " + std::string(r.Name) + (r.Value.empty() ? "" : " " + std::string(r.Value));
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + std::string(r.Help) + "\n";
    }
    text += "\nSeries s plays exactly the games of ARENA_SEED=s arena.\n"
            "Example: arena-eval --series 50 --seed 1 --json after.json --compare before.json\n"
            "Exit status: 0 all series played, 1 a series failed, 2 bad arguments, 130 interrupted.\n";
    return text;
}

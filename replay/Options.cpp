/*
 * Turns the arguments of arena-replay into a TReplayOptions, and gives its help text from the same
 * table. CommandLine builds that table around an options block: its handlers write straight into
 * the block, returning nothing to accept a value or a text to refuse it. ParseReplayOptions runs
 * the table over the caller's block and then checks what a single option cannot, that a file was
 * named. ReplayHelpText builds it over a throwaway block.
 */
#include "replay/Options.h"

#include <fmt/format.h>

#include "front/CommandLine.h"
#include "front/OptionValues.h"

namespace {

using TWrong = std::optional<std::string>;

// Splits at commas, then each item at its first colon: "3:120,5:end,7" gives {3, 120}, {5, -1} and
// {7, -1}. Wishes are appended, so a second --frames adds to the first, and those read before a
// bad item stay in the list.
bool ParseFrames(const std::string& list, std::vector<TFrameWish>& frames)
{
    std::size_t at = 0;
    // With <= an empty last item is still read: "3:1," has size 4 and goes round again at 4, where
    // < would drop the stray comma unnoticed.
    while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(at, comma - at);
        const std::size_t colon = item.find(':');
        TFrameWish w{0, -1};
        const auto game = ReadWholeNumber(std::string_view(item).substr(0, colon), 1, 65535);
        if (!game) return false;
        w.Game = *game;
        if (colon != std::string::npos) {
            const std::string turn = item.substr(colon + 1);
            const auto number = ReadWholeNumber(turn, 0, 500);
            // "end" gives no number, so Turn keeps the -1 it began with; other words are refused.
            if (turn != "end" && !number) return false;
            if (number) w.Turn = *number;
        }
        frames.push_back(w);
        at = comma + 1;
    }
    return !frames.empty();
}

// A number of the replay's own kind, refused as "--game wants a game number, not "x"".
TTakeValue Number(int low, int high, int& out, std::string wanted)
{
    // out is held by reference, so the options block must outlive the handler.
    return [low, high, &out, wanted = std::move(wanted)](const std::string& text) -> TWrong {
        const auto value = ReadWholeNumber(text, low, high);
        if (!value) return fmt::format("{}, not \"{}\"", wanted, text);
        out = *value;
        return std::nullopt;
    };
}

TCommandLine CommandLine(TReplayOptions& o)
{
    TCommandLine line("arena-replay", "FILE [OPTION]...",
                      "Shows a recorded series again (a file of ARENA_REPLAY or arena-eval --replays): in the\n"
                      "window, as PNG frames, as a trace of its events or as a page for a browser.\n");
    // Starting the range at 1 keeps 0 free to mean that no game was given.
    line.Value("--game", "N", "only game N (--trace, --html), or the game the window starts at", Number(1, 65535, o.Game, "--game wants a game number"));
    line.Value("--turn", "T", "the turn the window starts at, 0 to 500", Number(0, 500, o.Turn, "--turn wants a turn from 0 to 500"));
    line.Value("--frames", "G:T,...", "the frame after turn T of game G as a PNG file (T: a turn or \"end\")", [&o](const std::string& v) -> TWrong {
        if (ParseFrames(v, o.Frames)) return std::nullopt;
        return fmt::format("--frames wants GAME:TURN,... (TURN a number or \"end\"), not \"{}\"", v);
    });
    line.Value("--out", "DIR", "the folder of the --frames pictures (default: here)", [&o](const std::string& v) -> TWrong {
        o.Out = v;
        return std::nullopt;
    });
    line.Value("--overlay", "S", "seat S's overlay (1 to 4) on the --frames pictures", Number(1, 4, o.Overlay, "--overlay wants a seat from 1 to 4"));
    line.Flag("--trace", "one JSON object per event and line on standard output", [&o] { o.Trace = true; });
    line.Value("--html", "OUT.html", "a page that plays the series (or --game N) in a browser", [&o](const std::string& v) -> TWrong {
        o.Html = v;
        return std::nullopt;
    });
    line.Flag("--check", "what the file holds; status 2 unless it is whole", [&o] { o.Check = true; });
    line.Arguments([&o](const std::string& file) -> TWrong {
        // A non-empty File is the mark that one was already taken.
        if (!o.File.empty()) return std::string("one replay file at a time");
        o.File = file;
        return std::nullopt;
    });
    line.Closing("Without --frames, --trace, --html or --check the series plays in the window; docs/watching.md\n"
                 "lists its keys. Example: arena-replay series.arp --game 12 --turn 300\n"
                 "Exit status: 0 done, 2 bad arguments, a damaged file or an output that cannot be written.\n");
    return line;
}

} // namespace

bool ParseReplayOptions(const std::vector<std::string>& args, TReplayOptions& o, std::string& problem)
{
    TCommandLine line = CommandLine(o);
    auto refused = line.Parse(args);
    o.Help = line.HelpAsked();
    // The missing file is reported last, so an earlier refusal keeps its own message and --help
    // works without a file.
    if (!refused && !o.Help && o.File.empty()) refused = line.Refusal("no replay file given");
    if (refused) problem = refused->Message;
    return !refused;
}

std::string ReplayHelpText()
{
    TReplayOptions unused;
    return CommandLine(unused).HelpText();
}

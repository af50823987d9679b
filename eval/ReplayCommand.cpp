#include "eval/ReplayCommand.h"

#include <algorithm>

#include "replay/Recorder.h"

namespace {

// Options of the run that the one series must not take over: it picks its own seed,
// count and files.
const std::vector<std::string> Dropped = {"--seed", "--series", "--jobs", "--json", "--compare", "--log",
                                          "--plot", "--replays", "--shard"};

std::string Quoted(const std::string& word)
{
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string("-_./=:@,+").find(c) != std::string::npos;
    });
    if (plain) return word;
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string ReplayCommand(const TSeriesResult& series, const std::string& replays, const std::vector<std::string>& args)
{
    if (!series.Failed || series.Faults.empty() || !series.Faults.back().Ended || !BotEnding(series.Faults.back().Ending))
        return "";
    const TSeatFault& f = series.Faults.back();
    TReplayHeader header;
    header.Seed = series.Seed;
    header.Count = static_cast<int>(std::min<std::size_t>(series.Names.size(), MaxSeats));
    for (int i = 1; i <= header.Count; ++i) header.Names[static_cast<std::size_t>(i)] = series.Names[static_cast<std::size_t>(i - 1)];
    const std::string folder = replays.empty() ? "arena-replays" : replays;
    // The bot saw the board of the last whole turn when it failed.
    std::string show = "arena-replay " + Quoted(folder + "/" + SeriesFileName(header)) + " --game " + std::to_string(f.EndGame);
    if (f.EndTurn > 1) show += " --turn " + std::to_string(f.EndTurn - 1);
    if (!replays.empty()) return show;
    std::string play = "arena-eval";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto name = a.substr(0, a.find('='));
        if (std::find(Dropped.begin(), Dropped.end(), name) != Dropped.end()) {
            if (a.find('=') == std::string::npos) ++i; // its value follows
            continue;
        }
        play += " " + Quoted(a);
    }
    play += " --seed " + std::to_string(series.Seed) + " --series 1 --replays " + folder;
    return play + "; " + show;
}

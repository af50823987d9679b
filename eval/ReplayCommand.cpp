/*
 * Puts together shell text from a failed series and the run's own arguments. With replays kept,
 * the command that shows the failed turn is enough; without them, a run of that one seed goes in
 * front of it, made from the original arguments without those that would clash.
 */
#include "eval/ReplayCommand.h"

#include <algorithm>

#include "batch/FailedTurn.h"
#include "front/ShellQuoted.h"

namespace {

// Options of the run that the one series must not take over: it picks its own seed,
// count and files.
const std::vector<std::string> Dropped = {"--seed", "--series", "--jobs", "--json", "--compare", "--log",
                                          "--plot", "--replays", "--shard"};

} // namespace

std::string ReplayCommand(const TSeriesResult& series, const std::string& replays, const std::vector<std::string>& args)
{
    const TSeatFault* fault = FailedBot(series);
    if (!fault) return "";
    const std::string folder = replays.empty() ? "arena-replays" : replays;
    const std::string show = ShowFailedTurn(*fault, SeriesReplayPath(series, folder));
    if (!replays.empty()) return show;
    std::string play = "arena-eval";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto name = a.substr(0, a.find('='));
        if (std::find(Dropped.begin(), Dropped.end(), name) != Dropped.end()) {
            // Each dropped option takes a value: "--jobs 4" is two arguments to skip, "--jobs=4"
            // just one.
            if (a.find('=') == std::string::npos) ++i; // its value follows
            continue;
        }
        play += " " + ShellQuoted(a);
    }
    play += " --seed " + std::to_string(series.Seed) + " --series 1 --replays " + folder;
    return play + "; " + show;
}

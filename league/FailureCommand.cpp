/*
 * Builds the shell text that shows the turn at which a compiled bot failed. With a replays folder
 * it points straight at the recorded series; otherwise it reads the line-up back from the series'
 * Detail and puts an arena-eval run in front that records the series first. The result is empty
 * when there is no such fault or no line-up can be read.
 */
#include "league/FailureCommand.h"

#include <algorithm>

#include "batch/FailedTurn.h"
#include "front/ShellQuoted.h"
#include "league/LineUpDetail.h"
#include "league/PlayLineUp.h"

namespace {

// The league's options that arena-eval takes as they are: how the programs are run.
const std::vector<std::string> Kept = {"--move-ms", "--start-ms", "--hang-ms", "--end-ms", "--no-sandbox"};
// Options without a value; the argument after one of them must not be taken along as its value.
const std::vector<std::string> Flags = {"--no-sandbox"};

} // namespace

std::string FailureCommand(const TSeriesResult& series, const std::vector<TEntrant>& entrants, int games,
                           const std::string& replays, const std::vector<std::string>& args)
{
    const TSeatFault* fault = FailedBot(series);
    if (!fault) return "";
    if (!replays.empty()) return ShowFailedTurn(*fault, replays + "/" + ReplayName(series.Index, series.Seed));
    const auto lineUp = LineUpOfDetail(series.Detail, static_cast<int>(entrants.size()));
    if (!lineUp) return "";
    std::string play = "arena-eval --games " + std::to_string(games) + " --seed " + std::to_string(series.Seed) + " --series 1";
    for (int s = 0; s < 4; ++s)
        play += " --seat " + ShellQuoted(std::to_string(s + 1) + "=" + entrants[static_cast<std::size_t>((*lineUp)[static_cast<std::size_t>(s)])].Seat());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Cutting at "=" lets "--move-ms=50" and "--move-ms 50" both match the kept name.
        const auto name = a.substr(0, a.find('='));
        if (std::find(Kept.begin(), Kept.end(), name) == Kept.end()) continue;
        play += " " + ShellQuoted(a);
        const bool flag = std::find(Flags.begin(), Flags.end(), name) != Flags.end();
        // In the two-word form the value is copied too, and ++i steps over it so that it is not
        // examined as an option.
        if (!flag && a.find('=') == std::string::npos && i + 1 < args.size()) play += " " + ShellQuoted(args[++i]);
    }
    const std::string folder = "arena-replays";
    return play + " --replays " + folder + "; " + ShowFailedTurn(*fault, SeriesReplayPath(series, folder));
}

/*
 * Finds the compiled bot that made a series fail and builds the replay path and command that show
 * the board before the failure.
 */
#include "batch/FailedTurn.h"

#include <algorithm>

#include "front/ShellQuoted.h"
#include "replay/Recorder.h"

const TSeatFault* FailedBot(const TSeriesResult& series)
{
    if (!series.Failed || series.Faults.empty()) return nullptr;
    // A failing bot's fault line is the last thing its worker reports. The result points into
    // series and is valid only as long as that is.
    const TSeatFault& f = series.Faults.back();
    return f.Ended && BotEnding(f.Ending) ? &f : nullptr;
}

std::string SeriesReplayPath(const TSeriesResult& series, const std::string& folder)
{
    TReplayHeader header;
    header.Seed = series.Seed;
    header.Count = static_cast<int>(std::min<std::size_t>(series.Names.size(), MaxSeats));
    for (int i = 1; i <= header.Count; ++i) header.Names[static_cast<std::size_t>(i)] = series.Names[static_cast<std::size_t>(i - 1)];
    return folder + "/" + SeriesFileName(header);
}

std::string ShowFailedTurn(const TSeatFault& fault, const std::string& file)
{
    std::string show = "arena-replay " + ShellQuoted(file) + " --game " + std::to_string(fault.EndGame);
    // EndTurn 341 gives --turn 340; at turn 0 or 1 no whole turn came before, so the option is
    // left out.
    if (fault.EndTurn > 1) show += " --turn " + std::to_string(fault.EndTurn - 1);
    return show;
}

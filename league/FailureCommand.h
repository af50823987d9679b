#pragma once
// The one command that shows where a compiled bot failed a league series: arena-replay on
// the series' replay at the last whole turn before the failure. When the league kept no
// replays, arena-eval first plays that one series again with its line-up and records it:
// a league series is the same series arena-eval plays with the same seed and seats.
#include <string>
#include <vector>

#include "batch/SeriesResult.h"
#include "league/Entrants.h"

// Nothing when the series did not fail by a compiled bot. replays: the league's --replays
// folder, or empty; args: the league's command line without the program name (its time
// limits and sandbox setting go to arena-eval as they are).
std::string FailureCommand(const TSeriesResult& series, const std::vector<TEntrant>& entrants, int games,
                           const std::string& replays, const std::vector<std::string>& args);

#pragma once
// The one command that shows where a compiled bot failed a series: arena-replay on the
// series' replay file at the game and the last whole turn before the failure, and when the
// run kept no replays, the run of that one series that records it first.
#include <string>
#include <vector>

#include "batch/SeriesResult.h"

// Nothing when the series did not fail by a compiled bot. replays: the run's --replays
// folder (absolute), or empty; args: the run's command line without the program name.
std::string ReplayCommand(const TSeriesResult& series, const std::string& replays, const std::vector<std::string>& args);

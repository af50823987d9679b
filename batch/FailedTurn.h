#pragma once
// Where a compiled bot failed its series, and the command that shows the board it saw then.
#include <string>

#include "batch/SeriesResult.h"

// The fault of the compiled bot that failed the series; null when it failed otherwise.
const TSeatFault* FailedBot(const TSeriesResult& series);

// The replay file a run that plays this one series with --replays FOLDER writes.
std::string SeriesReplayPath(const TSeriesResult& series, const std::string& folder);

// "arena-replay FILE --game G --turn T": the last whole turn before the failure, which is
// the board the bot was answering.
std::string ShowFailedTurn(const TSeatFault& fault, const std::string& file);

#pragma once
// Whether a new version passed its validation series: its program sent its name and
// played to the end. Otherwise the reason, naming seat, game and turn, for its entrant.
#include <optional>
#include <string>

#include "batch/SeriesResult.h"

// seat: the version's seat (1 to 4); command: how its program was started (a program that
// sends no name plays under its command).
std::optional<std::string> ValidationFault(const TSeriesResult& series, int seat, const std::string& command);

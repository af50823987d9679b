#pragma once
// A line-up as the detail of a series' job, "3 0 5 7": how a series' seats travel to a worker
// and a Slurm task, come back with its result, and are kept in the journal.
#include <optional>
#include <string>

#include "league/Schedule.h"

std::string LineUpDetail(const TLineUp& lineUp);
// Nothing when the words are not four entrants of a league of that many.
std::optional<TLineUp> LineUpOfDetail(const std::string& detail, int entrants);

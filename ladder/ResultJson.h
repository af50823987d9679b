#pragma once
// A played series as the database keeps it: per seat its version, the name its program
// sent, its points and place, its bad turns and faults. The API shows an entrant only its
// own seat's bad turns and faults.
#include <cstdint>
#include <string>
#include <vector>

#include "batch/SeriesResult.h"

std::string ResultJson(const TSeriesResult& series, const std::vector<std::int64_t>& versions);

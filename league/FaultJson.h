#pragma once
// A seat's fault as JSON, one shape for the journal and for --json.
#include <nlohmann/json.hpp>

#include "batch/SeriesResult.h"

nlohmann::ordered_json FaultJson(const TSeatFault& fault);

// Throws nlohmann::json::exception when a field is missing or of another type.
TSeatFault FaultOfJson(const nlohmann::json& j);

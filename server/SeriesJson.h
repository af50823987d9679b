#pragma once
// One series as the series page shows it. Points and places are public; a seat's faults
// (when its program answered late, wrongly or ended) are its entrant's business alone.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "store/Database.h"
#include "store/SeriesRecords.h"

// {id, kind, state, seed, games, seats: [{seat, name, version?, house?, points?, place?,
// faults?}], replay?, viewer?}. faults only on the seats of the caller's entrant (caller 0:
// nobody's). seed is text: it has 64 bits, more than a page's numbers hold.
nlohmann::json SeriesJson(TDatabase& db, const TSeriesRecord& series, std::int64_t caller);

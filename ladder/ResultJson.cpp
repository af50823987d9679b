/*
 * Joins each version to what its seat did in the series and returns that as one JSON object; the
 * length of versions sets how many seats are written, and shorter lists in the series are filled
 * up.
 */
#include "ladder/ResultJson.h"

#include <nlohmann/json.hpp>

#include "league/FaultJson.h"
#include "league/Rating.h"

std::string ResultJson(const TSeriesResult& series, const std::vector<std::int64_t>& versions)
{
    const auto points = series.Points();
    std::vector<long> four;
    // A seat without points counts as 0, so the places are worked out over one entry per version.
    for (std::size_t s = 0; s < versions.size(); ++s) four.push_back(s < points.size() ? points[s] : 0);
    const auto places = PlacesFromPoints(four);
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (std::size_t s = 0; s < versions.size(); ++s) {
        nlohmann::ordered_json seat{{"seat", s + 1},
                                    {"version", versions[s]},
                                    {"name", s < series.Names.size() ? series.Names[s] : ""},
                                    {"points", four[s]},
                                    {"place", places[s]}};
        // A missing or negative count becomes null, which a reader can tell from a real 0.
        seat["bad_turns"] = s < series.BadTurns.size() && series.BadTurns[s] >= 0 ? nlohmann::ordered_json(series.BadTurns[s]) : nullptr;
        nlohmann::ordered_json faults = nlohmann::ordered_json::array();
        for (const TSeatFault& f : series.Faults)
            if (f.Seat == static_cast<int>(s) + 1) faults.push_back(FaultJson(f));
        seat["faults"] = faults;
        seats.push_back(seat);
    }
    return nlohmann::ordered_json{{"seed", series.Seed}, {"games", series.Totals.size()}, {"seats", seats}}.dump();
}

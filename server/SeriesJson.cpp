/*
 * Merges two sources into one reply. The line-up fixes the number and order of the seats, and the
 * stored result adds points and places once the series is done. The caller's id then decides seat
 * by seat whether the faults go in.
 */
#include "server/SeriesJson.h"

#include "store/Entrants.h"
#include "store/Versions.h"

using nlohmann::json;

json SeriesJson(TDatabase& db, const TSeriesRecord& r, std::int64_t caller)
{
    // Parsed without exceptions: broken text yields a value that is no object, so the series is
    // shown without points.
    const json result = r.State == ESeriesState::Done ? json::parse(r.Result, nullptr, false) : json();
    const bool hasSeats = result.is_object() && result.contains("seats") && result["seats"].is_array();
    json seats = json::array();
    for (std::size_t i = 0; i < r.LineUp.size(); ++i) {
        const TSeat& seat = r.LineUp[i];
        json s{{"seat", i + 1}};
        bool own = false;
        // Version 0 marks a house bot, which carries its name in the seat and never counts as the
        // caller's own.
        if (seat.Version == 0) {
            s["name"] = seat.HouseBot;
            s["house"] = true;
        } else if (const auto v = FindVersion(db, seat.Version)) {
            const auto e = EntrantById(db, v->Entrant);
            s["name"] = e ? e->Name : "";
            s["version"] = v->Number;
            own = caller != 0 && v->Entrant == caller;
        }
        if (hasSeats)
            for (const auto& kept : result["seats"]) {
                // The result counts seats from 1 and the line-up from 0, so i = 0 takes seat 1. An
                // entry without a number reads as 0 and matches none.
                if (!kept.is_object() || kept.value("seat", 0) != static_cast<int>(i) + 1) continue;
                if (kept.contains("points")) s["points"] = kept["points"];
                if (kept.contains("place")) s["place"] = kept["place"];
                if (own) {
                    s["own"] = true;
                    s["bad_turns"] = kept.value("bad_turns", json());
                    s["faults"] = kept.value("faults", json::array());
                }
            }
        seats.push_back(s);
    }
    json j{{"id", r.Id}, {"kind", KindName(r.Kind)}, {"state", StateName(r.State)}, {"seed", std::to_string(r.Seed)}, {"seats", seats}};
    if (hasSeats) j["games"] = result.value("games", 0);
    if (r.State == ESeriesState::Done && !r.Replay.empty()) {
        const std::string base = "/api/series/" + std::to_string(r.Id);
        j["replay"] = base + "/replay";
        j["viewer"] = base + "/viewer";
    }
    return j;
}

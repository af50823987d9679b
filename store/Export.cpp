/*
 * Builds the public JSON document from one consistent view of the database. Entrants and their
 * versions are read first, and on the way a map from version id to entrant name and version number
 * is filled. The series come after, because their line-ups are written through that map. A
 * savepoint spans the reads and is closed on success and on failure.
 */
#include "store/Export.h"

#include <algorithm>
#include <map>

#include "store/Entrants.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Versions.h"

namespace {

using TJson = nlohmann::ordered_json;

// How a version is named in a line-up: the entrant's name and the version's number, in place of
// the database id.
struct TSeatName {
    std::string Entrant;
    int Number = 0;
};

TJson OptionalNumber(const std::optional<double>& value) { return value ? TJson(*value) : TJson(nullptr); }

TJson OptionalTime(const std::optional<std::int64_t>& value) { return value ? TJson(*value) : TJson(nullptr); }

// A version without ratings gets null for mu and sigma and an empty history array, so the keys are
// there in either case.
TJson VersionJson(TDatabase& db, const TVersion& v)
{
    TJson history = TJson::array();
    for (const TRatingStep& step : RatingHistory(db, v.Id))
        history.push_back({{"series", step.Series}, {"mu", step.Mu}, {"sigma", step.Sigma}});
    TJson json;
    json["number"] = v.Number;
    json["language"] = v.Language;
    json["status"] = StatusName(v.Status);
    json["uploaded"] = v.Uploaded;
    json["mu"] = OptionalNumber(v.Mu);
    json["sigma"] = OptionalNumber(v.Sigma);
    json["history"] = history;
    return json;
}

TJson SeriesJson(const TSeriesRecord& s, const std::map<std::int64_t, TSeatName>& seats)
{
    TJson lineUp = TJson::array();
    // One element is written per seat, null for a version missing from the map, so positions in
    // line_up still match the seats.
    for (const TSeat& seat : s.LineUp) {
        const auto it = seats.find(seat.Version);
        if (!seat.HouseBot.empty())
            lineUp.push_back({{"house", seat.HouseBot}});
        else if (it != seats.end())
            lineUp.push_back({{"entrant", it->second.Entrant}, {"version", it->second.Number}});
        else
            lineUp.push_back(nullptr);
    }
    // The stored text is embedded as JSON, not as a string. The last argument turns parse
    // exceptions off: unreadable text gives a discarded value, which the next line makes null, so
    // one bad result does not stop the export.
    TJson result = s.Result.empty() ? TJson(nullptr) : TJson::parse(s.Result, nullptr, false);
    if (result.is_discarded()) result = nullptr;
    TJson json;
    json["id"] = s.Id;
    json["kind"] = KindName(s.Kind);
    json["seed"] = s.Seed;
    json["line_up"] = lineUp;
    json["state"] = StateName(s.State);
    json["result"] = result;
    json["queued"] = s.Queued;
    json["started"] = OptionalTime(s.Started);
    json["finished"] = OptionalTime(s.Finished);
    return json;
}

} // namespace

nlohmann::ordered_json ExportPublic(TDatabase& db)
{
    // One read transaction (or one within the caller's): the export is one moment of the
    // contest even while the server and the ladder write.
    db.Execute("SAVEPOINT export");
    try {
        TJson entrants = TJson::array();
        std::map<std::int64_t, TSeatName> seats;
        for (const TEntrantRecord& e : ListEntrants(db)) {
            TJson versions = TJson::array();
            for (const TVersion& v : VersionsOf(db, e.Id)) {
                versions.push_back(VersionJson(db, v));
                // Must be filled for all entrants before SeriesJson runs, since a series may seat
                // versions of several entrants.
                seats[v.Id] = {e.Name, v.Number};
            }
            entrants.push_back({{"name", e.Name}, {"created", e.Created}, {"versions", versions}});
        }
        std::vector<TSeriesRecord> records;
        // Reads one state at a time. A state added to the enum must be added to this list, or its
        // series would be left out.
        for (ESeriesState state : {ESeriesState::Queued, ESeriesState::Playing, ESeriesState::Done, ESeriesState::Void})
            for (TSeriesRecord& s : SeriesInState(db, state)) records.push_back(std::move(s));
        // Each state's list is in id order but their concatenation is not: queued 9 followed by
        // done 3 and 4 gives 9, 3, 4, which sorts to 3, 4, 9.
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
        TJson series = TJson::array();
        for (const TSeriesRecord& s : records) series.push_back(SeriesJson(s, seats));
        TJson all = {{"frozen", IsFrozen(db)}, {"entrants", entrants}, {"series", series}};
        // Inside the try, so a failing release also reaches the cleanup below.
        db.Execute("RELEASE export");
        return all;
    } catch (...) {
        try {
            // The savepoint must be released as well as rolled back; otherwise the connection
            // would stay inside a transaction and later ones would become nested in it.
            db.Execute("ROLLBACK TO export; RELEASE export");
        } catch (const TStoreError&) {
            // The failure that brought us here is the one to report.
        }
        throw;
    }
}

/*
 * Builds the reply in two passes: it gathers and sorts the ranked versions whose entrant is not
 * revoked, then writes one row for each. Between the passes the sorted ratings go through the
 * separation test. Its borders and open runs are matched to the rows by index, so nothing may
 * reorder the rows after the sort.
 */
#include "server/LeaderboardJson.h"

#include <algorithm>

#include "league/Rating.h"
#include "league/Schedule.h"
#include "league/Separation.h"
#include "store/Entrants.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Versions.h"

using nlohmann::json;

namespace {

// The rating line a row draws: its last ratings, enough for a small chart.
constexpr int HistoryPoints = 100;

} // namespace

json LeaderboardJson(TDatabase& db)
{
    struct TRow {
        TVersion V;
        std::string Name;
        TRating Rating;
    };
    std::vector<TRow> rows;
    for (const auto& v : VersionsWithStatus(db, EVersionStatus::Ranked)) {
        const auto e = EntrantById(db, v.Entrant);
        // A version without a stored rating gets mu 25 and sigma 25/3, which puts mu - 3 sigma at
        // 0.
        if (e && !e->Revoked) rows.push_back({v, e->Name, TRating{v.Mu.value_or(25.0), v.Sigma.value_or(25.0 / 3)}});
    }
    // Stable, so versions with equal values stay in the order the store returned them.
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Rating.Conservative() > b.Rating.Conservative(); });
    std::vector<TRating> ratings;
    std::vector<int> order;
    for (const auto& r : rows) {
        // The rows are sorted already, so the order is simply 0, 1, 2 and so on.
        order.push_back(static_cast<int>(ratings.size()));
        ratings.push_back(r.Rating);
    }
    const std::vector<bool> settled = SettledBorders(ratings, order, Z95);
    const std::vector<std::string> runs = OpenRunOfPlace(settled);
    json list = json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& r = rows[i];
        const auto history = RatingHistory(db, r.V.Id, HistoryPoints);
        json line = json::array();
        for (const auto& h : history) line.push_back({h.Series, h.Mu, h.Sigma});
        // Values that do not exist yet are sent as null. A PlaceSum of 6 over 4 series gives a
        // mean_place of 1.5; last mus of 25 and 26.5 give a last_change of 1.5.
        json row{{"rank", i + 1},
                 {"name", r.Name},
                 {"version", r.V.Number},
                 {"mu", r.Rating.Mu},
                 {"sigma", r.Rating.Sigma},
                 {"conservative", r.Rating.Conservative()},
                 {"series", r.V.Series},
                 {"mean_place", r.V.Series > 0 ? json(r.V.PlaceSum / r.V.Series) : json(nullptr)},
                 {"last_change", history.size() >= 2 ? json(history.back().Mu - history[history.size() - 2].Mu) : json(nullptr)},
                 {"history", line},
                 {"separated_below", i < settled.size() ? json(static_cast<bool>(settled[i])) : json(nullptr)},
                 {"open_run", i < runs.size() ? runs[i] : ""}};
        list.push_back(row);
    }
    return {{"frozen", IsFrozen(db)}, {"leaderboard", list}};
}

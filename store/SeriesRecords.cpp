/*
 * Keeps the series queue and its results: a series is queued, taken for play, then finished or
 * made void, and one in play can go back to the queue. The changes of state are guarded by a write
 * transaction or by the state test in a single UPDATE, so two processes cannot both make the same
 * change. Finishing also writes the rating history and the running totals on the versions, in one
 * transaction. Reading goes through one column list and one row reader.
 */
#include "store/SeriesRecords.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

namespace {

// Indexed by the enum's value, so the order must be that of the enum. The words are stored in the
// database too, and renaming one would make existing rows unreadable.
constexpr std::array<const char*, 4> KindNames = {"ladder", "validation", "challenge", "finals"};
constexpr std::array<const char*, 4> StateNames = {"queued", "playing", "done", "void"};

// The inverse of KindName and StateName: the position of the word is the enum's value, so
// "challenge" at index 2 becomes ESeriesKind 2.
template <typename TEnum, std::size_t N>
TEnum Parse(const std::array<const char*, N>& names, const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<TEnum>(i);
    throw TStoreError("unknown series kind or state \"" + name + "\"");
}

// Read takes these by position, 0 to 9; a column added or moved here must be added or moved there.
const char* const Columns =
    "SELECT id, kind, seed, line_up, state, result, replay, queued, started, finished FROM series ";

constexpr std::size_t MaxHouseBotName = 64;

// The type of the JSON element tells the seats apart: in [12,"name",7] seats 1 and 3 are versions
// 12 and 7, and seat 2 is a house bot. LineUpText writes the same form.
std::vector<TSeat> ParseLineUp(const std::string& text)
{
    std::vector<TSeat> lineUp;
    for (const auto& seat : nlohmann::json::parse(text))
        lineUp.push_back(seat.is_string() ? TSeat::House(seat.get<std::string>()) : TSeat(seat.get<std::int64_t>()));
    return lineUp;
}

std::string LineUpText(const std::vector<TSeat>& lineUp)
{
    nlohmann::json seats = nlohmann::json::array();
    for (const TSeat& seat : lineUp)
        seats.push_back(seat.HouseBot.empty() ? nlohmann::json(seat.Version) : nlohmann::json(seat.HouseBot));
    return seats.dump();
}

// The cast of the seed undoes the one in QueueSeries: a seed of 18446744073709551615 is stored as
// -1 and comes back as 18446744073709551615.
TSeriesRecord Read(const TStatement& s)
{
    return TSeriesRecord{s.Int(0),
                         Parse<ESeriesKind>(KindNames, s.Text(1)),
                         static_cast<std::uint64_t>(s.Int(2)),
                         ParseLineUp(s.Text(3)),
                         Parse<ESeriesState>(StateNames, s.Text(4)),
                         s.Text(5),
                         s.Text(6),
                         s.Int(7),
                         s.OptionalInt(8),
                         s.OptionalInt(9)};
}

bool VersionExists(TDatabase& db, std::int64_t version)
{
    return db.Prepare("SELECT 1 FROM versions WHERE id = ?").Bind(1, version).Step();
}

} // namespace

// Version 0 marks a house bot. SQLite numbers the rows of versions from 1 when no id is given, so
// 0 does not clash with a real version.
TSeat TSeat::House(std::string bot)
{
    TSeat seat(0);
    seat.HouseBot = std::move(bot);
    return seat;
}

const char* KindName(ESeriesKind kind) { return KindNames[static_cast<std::size_t>(kind)]; }

const char* StateName(ESeriesState state) { return StateNames[static_cast<std::size_t>(state)]; }

std::int64_t QueueSeries(TDatabase& db, ESeriesKind kind, std::uint64_t seed, const std::vector<TSeat>& lineUp,
                         std::int64_t now)
{
    if (lineUp.empty()) throw TStoreError("a series needs at least one seat");
    TTransaction t(db);
    // The line-up is JSON text, which no foreign key can cover, so the versions are checked here,
    // under the same write lock as the insert. A throw leaves no series behind.
    for (const TSeat& seat : lineUp) {
        if (seat.Version == 0 && (seat.HouseBot.empty() || seat.HouseBot.size() > MaxHouseBotName))
            throw TStoreError("a house bot's name has 1 to 64 characters");
        if (seat.Version != 0 && !VersionExists(db, seat.Version))
            throw TStoreError("there is no version " + std::to_string(seat.Version));
    }
    TStatement s = db.Prepare("INSERT INTO series (kind, seed, line_up, state, queued) VALUES (?, ?, ?, 'queued', ?)");
    // The seed keeps its 64 bits in SQLite's signed integer and comes back the same.
    s.Bind(1, KindName(kind)).Bind(2, static_cast<std::int64_t>(seed)).Bind(3, LineUpText(lineUp)).Bind(4, now);
    s.Run();
    // The id belongs to this connection, so inserts by other processes do not disturb it.
    const std::int64_t id = db.LastInsertId();
    t.Commit();
    return id;
}

// Takes the oldest queued series, the one with the lowest id. The write lock is held from before
// the SELECT, so two processes asking at once get different series; the second waits and then sees
// the first one's as playing.
std::optional<TSeriesRecord> TakeNextSeries(TDatabase& db, std::int64_t now)
{
    TTransaction t(db);
    TStatement next = db.Prepare("SELECT id FROM series WHERE state = 'queued' ORDER BY id LIMIT 1");
    if (!next.Step()) return std::nullopt;
    const std::int64_t id = next.Int(0);
    db.Prepare("UPDATE series SET state = 'playing', started = ? WHERE id = ?").Bind(1, now).Bind(2, id).Run();
    // Read after the update, so the caller gets the record with state playing and its start time.
    auto series = FindSeries(db, id);
    t.Commit();
    return series;
}

// Records a result once. The series must be in play, so a second result, or one that arrives after
// the series was made void, answers false and changes nothing. Ratings, totals and state are
// committed together: a throw at the third rating also takes back the first two.
bool FinishSeries(TDatabase& db, std::int64_t series, const std::string& resultJson, const std::string& replay,
                  const std::vector<TRatingRow>& ratings, std::int64_t now)
{
    if (!nlohmann::json::accept(resultJson))
        throw TStoreError("the result of series " + std::to_string(series) + " is not JSON");
    TTransaction t(db);
    const auto record = FindSeries(db, series);
    if (!record || record->State != ESeriesState::Playing) return false;
    for (const TRatingRow& r : ratings) {
        // Version 0 is refused apart from the search because it stands for house bots, which have
        // no row to rate.
        if (r.Version == 0 ||
            std::find(record->LineUp.begin(), record->LineUp.end(), TSeat(r.Version)) == record->LineUp.end())
            throw TStoreError("version " + std::to_string(r.Version) + " did not play series " +
                              std::to_string(series));
        // A version listed twice in ratings breaks the table's primary key here and throws, so its
        // totals are not counted twice.
        db.Prepare("INSERT INTO ratings (series, version, mu, sigma) VALUES (?, ?, ?, ?)")
            .Bind(1, series)
            .Bind(2, r.Version)
            .Bind(3, r.Mu)
            .Bind(4, r.Sigma)
            .Run();
        // Adds to the totals instead of counting again: places 1 and 3 in two series give series 2
        // and place_sum 4, a mean place of 2.
        db.Prepare("UPDATE versions SET mu = ?, sigma = ?, series = series + 1, place_sum = place_sum + ? WHERE id = ?")
            .Bind(1, r.Mu)
            .Bind(2, r.Sigma)
            .Bind(3, r.Place)
            .Bind(4, r.Version)
            .Run();
    }
    db.Prepare("UPDATE series SET state = 'done', result = ?, replay = ?, finished = ? WHERE id = ?")
        .Bind(1, resultJson)
        .Bind(2, replay)
        .Bind(3, now)
        .Bind(4, series)
        .Run();
    t.Commit();
    return true;
}

// One statement is enough: the state test in the WHERE makes check and change a single step. The
// id is unique, so the count is 1 when the series was queued or in play and 0 when it was unknown,
// done or void already.
bool VoidSeries(TDatabase& db, std::int64_t series, std::int64_t now)
{
    db.Prepare("UPDATE series SET state = 'void', finished = ? WHERE id = ? AND state IN ('queued', 'playing')")
        .Bind(1, now)
        .Bind(2, series)
        .Run();
    return db.Changes() == 1;
}

// Puts back every series in play, without asking who plays it, so it must not run while a game is
// still going on. The ids stay, so these series come before those queued later.
int RequeuePlayingSeries(TDatabase& db)
{
    db.Execute("UPDATE series SET state = 'queued', started = NULL WHERE state = 'playing'");
    return db.Changes();
}

std::optional<TSeriesRecord> FindSeries(TDatabase& db, std::int64_t series)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE id = ?");
    s.Bind(1, series);
    if (!s.Step()) return std::nullopt;
    return Read(s);
}

std::vector<TSeriesRecord> SeriesInState(TDatabase& db, ESeriesState state)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE state = ? ORDER BY id");
    s.Bind(1, StateName(state));
    std::vector<TSeriesRecord> list;
    while (s.Step()) list.push_back(Read(s));
    return list;
}

// Reads the newest steps first so that the limit keeps the latest, then turns them round to oldest
// first. With ratings from series 3, 5, 8 and 9 and last = 2, the query gives 9, 8 and the caller
// gets 8, 9.
std::vector<TRatingStep> RatingHistory(TDatabase& db, std::int64_t version, std::optional<int> last)
{
    TStatement s = db.Prepare("SELECT series, mu, sigma FROM ratings WHERE version = ? ORDER BY series DESC LIMIT ?");
    // SQLite takes a negative LIMIT as no limit, so without last the whole history comes back.
    s.Bind(1, version).Bind(2, static_cast<std::int64_t>(last.value_or(-1)));
    std::vector<TRatingStep> history;
    while (s.Step()) history.push_back({s.Int(0), s.Real(1), s.Real(2)});
    std::reverse(history.begin(), history.end());
    return history;
}

/*
 * Stores bot versions and moves them from status to status. Both ways of adding one let the insert
 * itself work out the next number for the entrant and hand back the new id and number. Lookups
 * share one column list and one row reader, which must agree on the order of columns. Setters
 * check that a row was changed, so an unknown version throws instead of passing unnoticed.
 */
#include "store/Versions.h"

#include <array>

namespace {

// In the order of EVersionStatus: StatusName indexes it by the enum's value and ParseVersionStatus
// casts the index back, so a new status must go in the same position in both.
constexpr std::array<const char*, 5> StatusNames = {"building", "rejected", "validating", "ranked", "retired"};

// Read takes these columns by position, 0 for id up to 12 for place_sum; a column inserted in the
// middle shifts all the later ones there.
const char* const Columns =
    "SELECT id, entrant, number, language, status, reason, upload, folder, uploaded, mu, sigma, series, place_sum FROM versions ";

// A status word that is not in StatusNames reads as Rejected, so such a row is not taken for one
// to build or rank.
TVersion Read(const TStatement& s)
{
    return TVersion{s.Int(0),
                    s.Int(1),
                    static_cast<int>(s.Int(2)),
                    s.Text(3),
                    ParseVersionStatus(s.Text(4)).value_or(EVersionStatus::Rejected),
                    s.Text(5),
                    s.Text(6),
                    s.Text(7),
                    s.Int(8),
                    s.OptionalReal(9),
                    s.OptionalReal(10),
                    static_cast<int>(s.Int(11)),
                    s.Real(12)};
}

std::vector<TVersion> ReadAll(TStatement& s)
{
    std::vector<TVersion> versions;
    while (s.Step()) versions.push_back(Read(s));
    return versions;
}

// Looks at the count of the latest change on the connection, so it must come straight after the
// update it checks.
void RequireChanged(TDatabase& db, std::int64_t version)
{
    if (db.Changes() == 0) throw TStoreError("there is no version " + std::to_string(version));
}

} // namespace

const char* StatusName(EVersionStatus status) { return StatusNames[static_cast<std::size_t>(status)]; }

std::optional<EVersionStatus> ParseVersionStatus(std::string_view name)
{
    for (std::size_t i = 0; i < StatusNames.size(); ++i)
        if (name == StatusNames[i]) return static_cast<EVersionStatus>(i);
    return std::nullopt;
}

bool IsLanguage(std::string_view language) { return language == "c" || language == "c++" || language == "python3"; }

TVersion AddHouseVersion(TDatabase& db, std::int64_t entrant, const std::string& bot, std::int64_t now)
{
    TTransaction t(db);
    const std::string folder = "@" + bot;
    // MAX without GROUP BY yields one row even when the entrant has no versions: it is then NULL,
    // COALESCE makes it 0 and the number is 1. With versions 1 and 2 the new one is 3.
    TStatement s = db.Prepare("INSERT INTO versions (entrant, number, language, status, upload, folder, uploaded, mu, sigma) "
                              "SELECT ?1, COALESCE(MAX(number), 0) + 1, 'bot', 'ranked', '', ?2, ?3, 25.0, 25.0 / 3 FROM versions "
                              "WHERE entrant = ?1 RETURNING id, number");
    s.Bind(1, entrant).Bind(2, folder).Bind(3, now);
    if (!s.Step()) throw TStoreError("cannot add a version");
    const std::int64_t id = s.Int(0);
    const int number = static_cast<int>(s.Int(1));
    s.Run();
    // Repeats the values of the insert, with sigma 25 / 3, about 8.33, so the answer matches the
    // row without reading it back; a change to one must be made in the other.
    const TVersion version{id, entrant, number, "bot", EVersionStatus::Ranked, {}, {}, folder, now, 25.0, 25.0 / 3};
    t.Commit();
    return version;
}

TVersion AddVersion(TDatabase& db, std::int64_t entrant, const std::string& language, const std::string& upload,
                    std::int64_t now)
{
    if (!IsLanguage(language)) throw TStoreError("unknown language \"" + language + "\"");
    TTransaction t(db);
    TStatement s = db.Prepare("INSERT INTO versions (entrant, number, language, status, upload, uploaded) "
                              "SELECT ?1, COALESCE(MAX(number), 0) + 1, ?2, 'building', ?3, ?4 FROM versions "
                              "WHERE entrant = ?1 RETURNING id, number");
    s.Bind(1, entrant).Bind(2, language).Bind(3, upload).Bind(4, now);
    if (!s.Step()) throw TStoreError("cannot add a version");
    const std::int64_t id = s.Int(0);
    const int number = static_cast<int>(s.Int(1));
    s.Run();
    t.Commit();
    // Status is left at its default, Building, which is what the insert wrote.
    TVersion version;
    version.Id = id;
    version.Entrant = entrant;
    version.Number = number;
    version.Language = language;
    version.Upload = upload;
    version.Uploaded = now;
    return version;
}

void SetVersionStatus(TDatabase& db, std::int64_t version, EVersionStatus status, const std::string& reason)
{
    TTransaction t(db);
    // Retires the entrant's other ranked version in the same transaction, so no reader of
    // committed data sees two from this step. The id != ?1 test keeps a version that is ranked
    // again from being retired by itself. For an unknown id the subquery is NULL and matches no
    // row.
    if (status == EVersionStatus::Ranked)
        db.Prepare("UPDATE versions SET status = 'retired', reason = 'a newer version is ranked' "
                   "WHERE status = 'ranked' AND id != ?1 AND entrant = (SELECT entrant FROM versions WHERE id = ?1)")
            .Bind(1, version)
            .Run();
    db.Prepare("UPDATE versions SET status = ?, reason = ? WHERE id = ?")
        .Bind(1, StatusName(status))
        .Bind(2, reason)
        .Bind(3, version)
        .Run();
    // Checks the second update, not the retiring one. Throwing here skips the commit.
    RequireChanged(db, version);
    t.Commit();
}

void SetVersionFolder(TDatabase& db, std::int64_t version, const std::string& folder)
{
    db.Prepare("UPDATE versions SET folder = ? WHERE id = ?").Bind(1, folder).Bind(2, version).Run();
    RequireChanged(db, version);
}

void SetVersionRating(TDatabase& db, std::int64_t version, double mu, double sigma)
{
    db.Prepare("UPDATE versions SET mu = ?, sigma = ? WHERE id = ?").Bind(1, mu).Bind(2, sigma).Bind(3, version).Run();
    RequireChanged(db, version);
}

std::optional<TVersion> FindVersion(TDatabase& db, std::int64_t version)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE id = ?");
    s.Bind(1, version);
    if (!s.Step()) return std::nullopt;
    return Read(s);
}

std::vector<TVersion> VersionsOf(TDatabase& db, std::int64_t entrant)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE entrant = ? ORDER BY number");
    s.Bind(1, entrant);
    return ReadAll(s);
}

std::optional<TVersion> RankedVersion(TDatabase& db, std::int64_t entrant)
{
    TStatement s =
        db.Prepare(std::string(Columns) + "WHERE entrant = ? AND status = 'ranked' ORDER BY number DESC LIMIT 1");
    s.Bind(1, entrant);
    if (!s.Step()) return std::nullopt;
    return Read(s);
}

std::vector<TVersion> VersionsWithStatus(TDatabase& db, EVersionStatus status)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE status = ? ORDER BY id");
    s.Bind(1, StatusName(status));
    return ReadAll(s);
}

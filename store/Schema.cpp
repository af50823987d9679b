/*
 * Creates the contest's tables and records their version in the file, so that a later open can
 * tell what is there. PrepareSchema compares that number with SchemaVersion and makes the tables
 * under the write lock when they are missing. The CHECK lists on series.kind and series.state hold
 * the same words as the name arrays in store/SeriesRecords.cpp, and the two must change together.
 * The key (series, version) on ratings lets a series rate a version once.
 */
#include "store/Schema.h"

#include <string>

namespace {

// Version 1. Times are seconds since the epoch, given by the caller. STRICT: a value of
// the wrong type is refused instead of stored as whatever it happens to be.
const char* const Version1 = R"sql(
CREATE TABLE entrants (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    token_id TEXT NOT NULL UNIQUE,
    token_hash BLOB NOT NULL,
    token_salt BLOB NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0 CHECK (revoked IN (0, 1)),
    created INTEGER NOT NULL
) STRICT;

CREATE TABLE versions (
    id INTEGER PRIMARY KEY,
    entrant INTEGER NOT NULL REFERENCES entrants(id),
    number INTEGER NOT NULL CHECK (number >= 1),
    language TEXT NOT NULL CHECK (language IN ('c', 'c++', 'python3', 'bot')),
    status TEXT NOT NULL CHECK (status IN ('building', 'rejected', 'validating', 'ranked', 'retired')),
    reason TEXT NOT NULL DEFAULT '',
    upload TEXT NOT NULL,
    folder TEXT NOT NULL DEFAULT '',
    uploaded INTEGER NOT NULL,
    mu REAL,
    sigma REAL,
    -- Its rated series so far and the sum of its places in them, kept as they come so
    -- that the leaderboard never reads the whole history.
    series INTEGER NOT NULL DEFAULT 0 CHECK (series >= 0),
    place_sum REAL NOT NULL DEFAULT 0,
    UNIQUE (entrant, number)
) STRICT;
CREATE INDEX versions_by_status ON versions (status, id);

-- line_up: the version ids of seats 1..N in order, as a JSON array.
CREATE TABLE series (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('ladder', 'validation', 'challenge', 'finals')),
    seed INTEGER NOT NULL,
    line_up TEXT NOT NULL CHECK (json_valid(line_up) AND json_type(line_up) = 'array'),
    state TEXT NOT NULL CHECK (state IN ('queued', 'playing', 'done', 'void')),
    result TEXT NOT NULL DEFAULT '',
    replay TEXT NOT NULL DEFAULT '',
    queued INTEGER NOT NULL,
    started INTEGER,
    finished INTEGER
) STRICT;
CREATE INDEX series_by_state ON series (state, id);

-- The rating history: a version's rating after each series it played.
CREATE TABLE ratings (
    series INTEGER NOT NULL REFERENCES series(id),
    version INTEGER NOT NULL REFERENCES versions(id),
    mu REAL NOT NULL,
    sigma REAL NOT NULL,
    PRIMARY KEY (series, version)
) STRICT;
CREATE INDEX ratings_by_version ON ratings (version, series);

CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
) STRICT;

-- The organiser's token for the admin pages, hashed as the entrants' are.
CREATE TABLE organiser_tokens (
    id INTEGER PRIMARY KEY,
    token_id TEXT NOT NULL UNIQUE,
    token_hash BLOB NOT NULL,
    token_salt BLOB NOT NULL,
    created INTEGER NOT NULL
) STRICT;
)sql";

// SQLite answers 0 for a file on which the number was never set, so a new file counts as version
// 0.
int UserVersion(TDatabase& db)
{
    TStatement s = db.Prepare("PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

} // namespace

void PrepareSchema(TDatabase& db)
{
    // The usual case on a file already prepared: it ends here without asking for the write lock,
    // so opening does not wait for a writer.
    if (UserVersion(db) == SchemaVersion) return;
    // Inside the write lock, so two processes opening a new file make the tables once.
    TTransaction t(db);
    // Read again because the first answer may be out of date. Two processes may both read 0; one
    // makes the tables while the other waits in BEGIN IMMEDIATE, then reads 1 here and skips the
    // CREATE statements, which would fail on existing tables.
    const int version = UserVersion(db);
    // Thrown before anything is written, so the newer file is left as it was.
    if (version > SchemaVersion)
        throw TStoreError("the database was made by a newer arena-server (tables version " + std::to_string(version) +
                          ", this one knows " + std::to_string(SchemaVersion) + ")");
    if (version < 1) db.Execute(Version1);
    // A later version adds its steps here: if (version < 2) ...
    db.Execute("PRAGMA user_version=" + std::to_string(SchemaVersion));
    // Tables and version number are committed together, since SQLite keeps both in the
    // transaction. A process that dies before this leaves version 0 and no tables, and the next
    // open starts afresh.
    t.Commit();
}

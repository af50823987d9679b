#pragma once
// The series the server plays, as a queue that survives the host: queued -> playing ->
// done, or void. A series is finished with its result and the ratings it gave in one
// transaction, so a finished series never lacks its ratings. A series found playing at
// start-up was lost with the process that played it and goes back to the queue.
// A seat holds an entrant's version, or one of the house bots a validation series plays
// against; the line-up is kept as a JSON array of version ids and house bots' names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Database.h"

enum class ESeriesKind { Ladder, Validation, Challenge, Finals };
enum class ESeriesState { Queued, Playing, Done, Void };

// The words the database and the pages use: "ladder", ... and "queued", ...
const char* KindName(ESeriesKind kind);
const char* StateName(ESeriesState state);

struct TSeat {
    std::int64_t Version = 0; // 0 for a house bot
    std::string HouseBot;     // the bot's name ("@brambloq") when it is one

    TSeat(std::int64_t version) : Version(version) {} // an entrant's version
    static TSeat House(std::string bot);
    bool operator==(const TSeat&) const = default;
};

struct TSeriesRecord {
    std::int64_t Id = 0;
    ESeriesKind Kind = ESeriesKind::Ladder;
    std::uint64_t Seed = 0;
    std::vector<TSeat> LineUp; // seats 1..N in order
    ESeriesState State = ESeriesState::Queued;
    std::string Result; // JSON text, once done
    std::string Replay; // the replay file, once done
    std::int64_t Queued = 0;
    std::optional<std::int64_t> Started, Finished;
};

// A version's rating after a series.
struct TRatingRow {
    std::int64_t Version = 0;
    double Mu = 0;
    double Sigma = 0;
    double Place = 0; // its place in the series, 1 to 4
};

// A history entry: the rating a version had after a series.
struct TRatingStep {
    std::int64_t Series = 0;
    double Mu = 0;
    double Sigma = 0;
};

// Throws a TStoreError when a seat names no version, or a house bot's name is empty or
// longer than 64 characters.
std::int64_t QueueSeries(TDatabase& db, ESeriesKind kind, std::uint64_t seed, const std::vector<TSeat>& lineUp,
                         std::int64_t now);

// The longest queued series, marked playing; nothing when none is queued.
std::optional<TSeriesRecord> TakeNextSeries(TDatabase& db, std::int64_t now);

// Marks a playing series done with its result (JSON text) and replay file, adds a rating
// row for each version of ratings and sets the versions' ratings and counts its place, all
// in one transaction.
// False, and nothing changed, when the series is not playing (voided meanwhile).
// Throws a TStoreError when the result is not JSON or a rating names a version not seated.
bool FinishSeries(TDatabase& db, std::int64_t series, const std::string& resultJson, const std::string& replay,
                  const std::vector<TRatingRow>& ratings, std::int64_t now);

// A queued or playing series will not count; false when it is neither.
bool VoidSeries(TDatabase& db, std::int64_t series, std::int64_t now);

// At start-up: every playing series goes back to the queue. Answers how many did.
int RequeuePlayingSeries(TDatabase& db);

std::optional<TSeriesRecord> FindSeries(TDatabase& db, std::int64_t series);
// Every series in the state, the first queued first.
std::vector<TSeriesRecord> SeriesInState(TDatabase& db, ESeriesState state);
// The ratings a version had after each series it played, in order; with a limit, only
// that many of the last.
std::vector<TRatingStep> RatingHistory(TDatabase& db, std::int64_t version, std::optional<int> last = std::nullopt);

#pragma once
// The versions of an entrant's bot, numbered 1, 2, ... per entrant, and where each stands:
// building -> rejected, or validating -> rejected, or ranked -> retired. An entrant has
// at most one ranked version: ranking a new one retires the one before.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Database.h"

enum class EVersionStatus { Building, Rejected, Validating, Ranked, Retired };

// "building", "rejected", ...: the words the database and the pages use.
const char* StatusName(EVersionStatus status);
std::optional<EVersionStatus> ParseVersionStatus(std::string_view name);

// The languages a bot can be written in: "c", "c++", "python3".
bool IsLanguage(std::string_view language);

struct TVersion {
    std::int64_t Id = 0;
    std::int64_t Entrant = 0;
    int Number = 0;
    std::string Language;
    EVersionStatus Status = EVersionStatus::Building;
    std::string Reason; // why it was rejected or retired; for its entrant and the organiser
    std::string Upload; // the uploaded file
    std::string Folder; // the built bot
    std::int64_t Uploaded = 0;
    std::optional<double> Mu, Sigma; // its rating, once it has one
    int Series = 0; // its rated series
    double PlaceSum = 0; // the sum of its places in them
};

// A new version of the entrant, building, numbered one past its last.
TVersion AddVersion(TDatabase& db, std::int64_t entrant, const std::string& language, const std::string& upload,
                    std::int64_t now);

// A house entrant's version: a compiled bot of the engine (folder "@bot"), ranked at once.
TVersion AddHouseVersion(TDatabase& db, std::int64_t entrant, const std::string& bot, std::int64_t now);

// Throws a TStoreError when there is no such version.
void SetVersionStatus(TDatabase& db, std::int64_t version, EVersionStatus status, const std::string& reason = {});
void SetVersionFolder(TDatabase& db, std::int64_t version, const std::string& folder);
// The rating a version starts the ladder with; series update it (SeriesRecords.h).
void SetVersionRating(TDatabase& db, std::int64_t version, double mu, double sigma);

std::optional<TVersion> FindVersion(TDatabase& db, std::int64_t version);
// The entrant's versions, the first first.
std::vector<TVersion> VersionsOf(TDatabase& db, std::int64_t entrant);
// The entrant's ranked version, when it has one.
std::optional<TVersion> RankedVersion(TDatabase& db, std::int64_t entrant);
// Every version with the status, the longest waiting first: what is to be built
// (building), validated (validating), or ranked on the ladder (ranked).
std::vector<TVersion> VersionsWithStatus(TDatabase& db, EVersionStatus status);

#pragma once
// The entrants: a name shown on every page and a token to upload with. The token itself
// is never stored (Tokens.h); revoking refuses it from then on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Database.h"

struct TEntrantRecord {
    std::int64_t Id = 0;
    std::string Name;
    bool Revoked = false;
    std::int64_t Created = 0; // seconds since the epoch
};

// What is wrong with a name, or empty when it can be used: 1 to 32 of the ASCII letters,
// digits, space, '-', '_' and '.', no space at either end and no two in a row (a page
// shows two spaces as one, so "a  b" would pass for "a b").
std::string NameProblem(std::string_view name);

struct TNewEntrant {
    TEntrantRecord Entrant;
    std::string Token; // shown this once; only its hash is kept
};

// Throws a TStoreError saying what is wrong when the name cannot be used or is taken
// (in any mix of upper and lower case).
TNewEntrant AddEntrant(TDatabase& db, const std::string& name, std::int64_t now);

enum class ERevoke { Revoked, AlreadyRevoked, NoSuchEntrant };
ERevoke RevokeEntrant(TDatabase& db, const std::string& name);

// By name in any case.
std::optional<TEntrantRecord> FindEntrant(TDatabase& db, const std::string& name);
std::optional<TEntrantRecord> EntrantById(TDatabase& db, std::int64_t id);
// In the order they were added.
std::vector<TEntrantRecord> ListEntrants(TDatabase& db);

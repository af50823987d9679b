#pragma once
// Tokens: "arena_" + a public id (16 hex digits) + "_" + a secret (32 random bytes,
// base64url without padding). Only the id, a random salt and a hash of the secret keyed
// with the salt are stored. The secret has 256 random bits, so a fast keyed hash is as
// safe as a slow password hash and a check costs nothing an attacker could use to load
// the server. The organiser's token for the admin pages has its own prefix, "arenaorg_".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/Database.h"
#include "store/Entrants.h"

inline constexpr std::string_view EntrantTokenPrefix = "arena_";
inline constexpr std::string_view OrganiserTokenPrefix = "arenaorg_";

// What the database keeps of a token. Hash and Salt are raw bytes.
struct TStoredToken {
    std::string Id;
    std::string Hash;
    std::string Salt;
};

struct TNewToken {
    std::string Text; // the whole token, for its owner only
    TStoredToken Stored;
};

// A new random token with the prefix.
TNewToken MakeToken(std::string_view prefix);

// Whether text is a well-formed token with the prefix whose secret hashes to the stored
// one, compared in constant time. The ids are not compared here.
bool SecretMatches(std::string_view prefix, std::string_view text, const TStoredToken& stored);

// The id of a well-formed token with the prefix; nothing for any other text.
std::optional<std::string> TokenId(std::string_view prefix, std::string_view text);

// The entrant whose token this is, when it is not revoked. Every refusal looks the same:
// malformed, unknown id, wrong secret and revoked all answer nothing.
std::optional<TEntrantRecord> VerifyToken(TDatabase& db, std::string_view token);

// A new organiser token; any earlier one stops working. Shown once.
std::string NewOrganiserToken(TDatabase& db, std::int64_t now);
// A new organiser token when there is none yet (for the server's first start), else nothing.
std::optional<std::string> EnsureOrganiserToken(TDatabase& db, std::int64_t now);
bool VerifyOrganiserToken(TDatabase& db, std::string_view token);

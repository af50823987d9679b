/*
 * Makes random tokens and checks presented ones against a salted hash. A check parses the text
 * strictly, finds the row by its public id, then hashes the presented secret with that row's salt
 * and compares. Entrant and organiser tokens share these steps and differ in prefix and table.
 * Making or replacing the organiser's token runs in a transaction, so its delete and insert take
 * effect together.
 */
#include "store/Tokens.h"

#include <sodium.h>

#include <array>

namespace {

constexpr std::size_t IdBytes = 8;
constexpr std::size_t SecretBytes = 32;
constexpr std::size_t SaltBytes = crypto_generichash_KEYBYTES;
constexpr std::size_t HashBytes = crypto_generichash_BYTES;
// Base64 without padding: four characters for every three bytes, rounded up.
constexpr std::size_t SecretChars = (SecretBytes * 4 + 2) / 3;

void InitSodium()
{
    // The static runs sodium_init once, even with several threads arriving together. It answers 1
    // when the library was already started, so only a negative value is a failure.
    static const int ready = sodium_init();
    if (ready < 0) throw TStoreError("cannot start libsodium");
}

std::string RandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

std::string Hex(const std::string& bytes)
{
    // sodium_bin2hex also writes a terminating NUL, so the buffer has one byte more than the
    // digits and pop_back drops it: 8 bytes need 17, and 16 remain.
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    text.pop_back();
    return text;
}

std::string Base64Url(const std::string& bytes)
{
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      variant);
    // The encoded length counts the terminating NUL, which must not stay in the string: 32 bytes
    // give 44, cut to 43 characters.
    text.resize(text.size() - 1);
    return text;
}

std::string Hash(const std::string& secret, const std::string& salt)
{
    std::string hash(HashBytes, '\0');
    // The salt goes in as the hash's key, so the same secret under another salt gives another
    // hash.
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    return hash;
}

struct TTokenParts {
    std::string Id;     // hex, as stored
    std::string Secret; // raw bytes
};

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool IsBase64Url(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Only the one spelling MakeToken writes is taken: exact lengths, lower-case hex, and a
// secret that encodes back to the same text (no stray bits in its last character).
std::optional<TTokenParts> Parse(std::string_view prefix, std::string_view text)
{
    // The exact length comes first because the substr calls and the index below rely on it. For
    // "arena_" it is 6 + 16 + 1 + 43 = 66 characters.
    if (text.size() != prefix.size() + IdBytes * 2 + 1 + SecretChars || !text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    const std::string_view id = text.substr(0, IdBytes * 2);
    const std::string_view secret = text.substr(IdBytes * 2 + 1);
    if (text[IdBytes * 2] != '_') return std::nullopt;
    for (char c : id)
        if (!IsLowerHex(c)) return std::nullopt;
    for (char c : secret)
        if (!IsBase64Url(c)) return std::nullopt;
    std::string bytes(SecretBytes, '\0');
    std::size_t length = 0;
    // 43 characters carry 258 bits and the secret has 256, so two bits are spare; encoding the
    // bytes again and comparing turns away a text with those bits set.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), secret.data(), secret.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        length != SecretBytes || Base64Url(bytes) != secret)
        return std::nullopt;
    return TTokenParts{std::string(id), bytes};
}

bool HashMatches(const std::string& secret, const TStoredToken& stored)
{
    const std::string hash = Hash(secret, stored.Salt);
    // The sizes are compared first because sodium_memcmp reads hash.size() bytes from both sides.
    return stored.Hash.size() == hash.size() && sodium_memcmp(hash.data(), stored.Hash.data(), hash.size()) == 0;
}

// An unknown id costs the same hash as a known one.
void HashForNothing(const std::string& secret) { (void)Hash(secret, std::string(SaltBytes, '\0')); }

} // namespace

TNewToken MakeToken(std::string_view prefix)
{
    InitSodium();
    const std::string id = Hex(RandomBytes(IdBytes));
    std::string secret = RandomBytes(SecretBytes);
    const std::string salt = RandomBytes(SaltBytes);
    TNewToken token{std::string(prefix) + id + "_" + Base64Url(secret), {id, Hash(secret, salt), salt}};
    // Wipes the raw secret once the text and the hash are made from it; from here on the secret is
    // only in token.Text, encoded.
    sodium_memzero(secret.data(), secret.size());
    return token;
}

std::optional<std::string> TokenId(std::string_view prefix, std::string_view text)
{
    InitSodium();
    const auto parts = Parse(prefix, text);
    if (!parts) return std::nullopt;
    return parts->Id;
}

bool SecretMatches(std::string_view prefix, std::string_view text, const TStoredToken& stored)
{
    InitSodium();
    const auto parts = Parse(prefix, text);
    return parts && HashMatches(parts->Secret, stored);
}

std::optional<TEntrantRecord> VerifyToken(TDatabase& db, std::string_view token)
{
    InitSodium();
    const auto parts = Parse(EntrantTokenPrefix, token);
    if (!parts) return std::nullopt;
    TStatement s =
        db.Prepare("SELECT id, name, revoked, created, token_hash, token_salt FROM entrants WHERE token_id = ?");
    s.Bind(1, parts->Id);
    if (!s.Step()) {
        HashForNothing(parts->Secret);
        return std::nullopt;
    }
    // The hash is checked before the revoked flag, so a revoked token costs the same work as a
    // valid one.
    if (!HashMatches(parts->Secret, TStoredToken{parts->Id, s.Blob(4), s.Blob(5)}) || s.Int(2) != 0)
        return std::nullopt;
    return TEntrantRecord{s.Int(0), s.Text(1), false, s.Int(3)};
}

namespace {

// Deletes every earlier token before inserting the new one. The caller must hold a transaction:
// without it, a failed insert would leave the organiser with no token.
std::string InsertOrganiserToken(TDatabase& db, std::int64_t now)
{
    const TNewToken token = MakeToken(OrganiserTokenPrefix);
    db.Execute("DELETE FROM organiser_tokens");
    TStatement s =
        db.Prepare("INSERT INTO organiser_tokens (token_id, token_hash, token_salt, created) VALUES (?, ?, ?, ?)");
    s.Bind(1, token.Stored.Id);
    s.BindBlob(2, token.Stored.Hash.data(), token.Stored.Hash.size());
    s.BindBlob(3, token.Stored.Salt.data(), token.Stored.Salt.size());
    s.Bind(4, now);
    s.Run();
    return token.Text;
}

} // namespace

std::string NewOrganiserToken(TDatabase& db, std::int64_t now)
{
    TTransaction t(db);
    std::string text = InsertOrganiserToken(db, now);
    t.Commit();
    return text;
}

std::optional<std::string> EnsureOrganiserToken(TDatabase& db, std::int64_t now)
{
    TTransaction t(db);
    // Leaves without a commit, which loses nothing, as only a read has been done.
    if (db.Prepare("SELECT 1 FROM organiser_tokens").Step()) return std::nullopt;
    std::string text = InsertOrganiserToken(db, now);
    t.Commit();
    return text;
}

bool VerifyOrganiserToken(TDatabase& db, std::string_view token)
{
    InitSodium();
    const auto parts = Parse(OrganiserTokenPrefix, token);
    if (!parts) return false;
    TStatement s = db.Prepare("SELECT token_hash, token_salt FROM organiser_tokens WHERE token_id = ?");
    s.Bind(1, parts->Id);
    if (!s.Step()) {
        HashForNothing(parts->Secret);
        return false;
    }
    return HashMatches(parts->Secret, TStoredToken{parts->Id, s.Blob(0), s.Blob(1)});
}

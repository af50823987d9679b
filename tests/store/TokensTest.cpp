// Tokens as a cheating entrant would try them: another's id, a guessed secret, near
// spellings of a real token, a revoked one; and the database holds nothing to steal.
#include <gtest/gtest.h>

#include <regex>

#include "store/Entrants.h"
#include "store/Tokens.h"
#include "tests/common/TextFile.h"
#include "tests/store/StoreFixture.h"

namespace {

// "arena_" ID "_" SECRET
std::string IdOf(const std::string& token) { return token.substr(6, 16); }
// 6 for the prefix, 16 for the id and 1 for the underscore make 23. This fits only the entrant
// prefix, and substr throws on a text shorter than that.
std::string SecretOf(const std::string& token) { return token.substr(23); }

// The secret with its last character changed to another that decodes to the same bytes
// when the unused low bits are ignored.
std::string StrayBits(const std::string& token)
{
    // In base64url order, so that a character's position is its 6-bit value.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string changed = token;
    // 43 characters carry 258 bits for the 256 of the secret, so the last one has two spare low
    // bits. Flipping the lowest turns E (4) into F (5), the same bytes to a decoder that drops
    // those bits. The last character must be in the alphabet, or find gives no usable index.
    changed.back() = alphabet[alphabet.find(token.back()) ^ 1];
    return changed;
}

} // namespace

TEST(TokenText, HasThePublicIdAndA32ByteSecretAndIsNewEachTime)
{
    const TNewToken a = MakeToken(EntrantTokenPrefix);
    const TNewToken b = MakeToken(EntrantTokenPrefix);
    // Without padding, 32 bytes take 43 characters: 40 for the first 30 bytes and 3 for the last
    // 2.
    EXPECT_TRUE(std::regex_match(a.Text, std::regex("arena_[0-9a-f]{16}_[A-Za-z0-9_-]{43}"))) << a.Text;
    EXPECT_EQ(a.Stored.Id, IdOf(a.Text));
    EXPECT_EQ(a.Stored.Hash.size(), 32u);
    EXPECT_GE(a.Stored.Salt.size(), 16u);
    EXPECT_NE(a.Text, b.Text);
    EXPECT_NE(a.Stored.Salt, b.Stored.Salt);
    EXPECT_TRUE(SecretMatches(EntrantTokenPrefix, a.Text, a.Stored));
    EXPECT_FALSE(SecretMatches(EntrantTokenPrefix, b.Text, a.Stored));
    EXPECT_EQ(TokenId(EntrantTokenPrefix, a.Text), a.Stored.Id);
}

TEST_F(StoreTest, ATokenNamesItsEntrantAndNothingElseDoes)
{
    const TNewEntrant alice = AddEntrant(*Db, "Alice", 1);
    const TNewEntrant bob = AddEntrant(*Db, "Bob", 1);
    const TNewEntrant carol = AddEntrant(*Db, "Carol", 1);
    // Asserted, as the revoked case below proves nothing unless Carol's token really was ended.
    ASSERT_EQ(RevokeEntrant(*Db, "Carol"), ERevoke::Revoked);
    const std::string t = alice.Token;
    // Well formed but not stored: neither its id nor its secret belongs to an entrant in the
    // database.
    const std::string other = MakeToken(EntrantTokenPrefix).Text;

    // Entrant is the name VerifyToken must lead to, or nullopt for a refusal. The first case shows
    // that Alice's unaltered token passes, so the altered copies are refused for what was changed.
    // The NUL replaces the character at index 30, inside the secret, and keeps the length at 66.
    const struct {
        std::string What, Token;
        std::optional<std::string> Entrant;
    } cases[] = {
        {"right", t, "Alice"},
        {"the other entrant's own", bob.Token, "Bob"},
        {"wrong secret", "arena_" + IdOf(t) + "_" + SecretOf(other), std::nullopt},
        {"wrong id", "arena_" + IdOf(other) + "_" + SecretOf(t), std::nullopt},
        {"another entrant's id with this secret", "arena_" + IdOf(bob.Token) + "_" + SecretOf(t), std::nullopt},
        {"revoked", carol.Token, std::nullopt},
        {"empty", "", std::nullopt},
        {"prefix only", "arena_", std::nullopt},
        {"id only", "arena_" + IdOf(t), std::nullopt},
        {"cut short", t.substr(0, t.size() - 1), std::nullopt},
        {"one more character", t + "A", std::nullopt},
        {"trailing newline", t + "\n", std::nullopt},
        {"leading space", " " + t, std::nullopt},
        {"upper-case id", "arena_" + std::regex_replace(IdOf(t), std::regex("[a-f]"), "A") + "_" + SecretOf(t),
         std::nullopt},
        {"padded secret", t.substr(0, t.size() - 1) + "=", std::nullopt},
        {"standard base64", t.substr(0, 23) + "+/" + SecretOf(t).substr(2), std::nullopt},
        {"stray bits in the last character", StrayBits(t), std::nullopt},
        {"organiser prefix", "arenaorg_" + t.substr(6), std::nullopt},
        {"a NUL inside", t.substr(0, 30) + std::string(1, '\0') + t.substr(31), std::nullopt},
        {"SQL in the id", "arena_' OR 1=1 --_" + SecretOf(t), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entrant = VerifyToken(*Db, c.Token);
        EXPECT_EQ(entrant ? std::optional<std::string>(entrant->Name) : std::nullopt, c.Entrant) << c.What;
    }
}

// A copy of the database (a backup, a stolen disk) gives no way to upload as anyone.
TEST_F(StoreTest, TheDatabaseFileHoldsNoTokenNorSecret)
{
    const std::string entrant = AddEntrant(*Db, "Alice", 1).Token;
    const std::string organiser = NewOrganiserToken(*Db, 1);
    Db.reset(); // everything into the main file
    const std::string bytes = ReadTextFile(Dir() + "/arena.db");
    // Shows that the rows really are in the bytes read; without it the searches below would pass
    // on an empty file.
    ASSERT_NE(bytes.find("Alice"), std::string::npos);
    // The secrets are also sought alone, since a stored secret need not have its prefix and id
    // beside it. The organiser prefix has nine characters, so it is swapped for the six of
    // "arena_" to make SecretOf's offset fit.
    for (const std::string& secret : {SecretOf(entrant), SecretOf("arena_" + organiser.substr(9)), entrant, organiser})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST_F(StoreTest, TheOrganiserTokenIsMadeOnceAndANewOneEndsTheOld)
{
    const auto first = EnsureOrganiserToken(*Db, 1);
    // EnsureOrganiserToken gives a token only when it makes one; asserted because first is
    // dereferenced below.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with("arenaorg_"));
    EXPECT_FALSE(EnsureOrganiserToken(*Db, 2)); // the server's later starts make none
    EXPECT_TRUE(VerifyOrganiserToken(*Db, *first));

    const TNewEntrant alice = AddEntrant(*Db, "Alice", 1);
    EXPECT_FALSE(VerifyOrganiserToken(*Db, alice.Token));
    // Alice's id and secret under the organiser prefix: a changed prefix must not turn an entrant
    // into an organiser.
    EXPECT_FALSE(VerifyOrganiserToken(*Db, "arenaorg_" + alice.Token.substr(6)));
    EXPECT_FALSE(VerifyToken(*Db, *first)); // not an entrant's token

    const std::string second = NewOrganiserToken(*Db, 3);
    EXPECT_TRUE(VerifyOrganiserToken(*Db, second));
    EXPECT_FALSE(VerifyOrganiserToken(*Db, *first));
}

// The public export: everything a results page shows, and nothing an entrant could use to
// upload as another or read another's code.
#include <gtest/gtest.h>

#include <sodium.h>

#include "store/Entrants.h"
#include "store/Export.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Tokens.h"
#include "store/Versions.h"
#include "tests/store/StoreFixture.h"

namespace {

// Two digits for each byte. sodium_bin2hex also writes a closing NUL, hence the extra place in the
// buffer and the pop_back that takes it off again.
std::string Hex(const std::string& bytes)
{
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    text.pop_back();
    return text;
}

std::string Base64(const std::string& bytes, int variant)
{
    // The length macro depends on the variant and counts the closing NUL: 32 bytes need 45 with
    // padding and 44 without, which leaves 44 or 43 characters after pop_back.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      variant);
    text.pop_back();
    return text;
}

} // namespace

// Plants recognisable strings in fields that must stay private, exports, then checks both sides:
// public fields by value, and the whole dumped text for each planted string, token, hash and salt.
TEST_F(StoreTest, ExportHoldsTheContestAndNoSecret)
{
    const TNewEntrant alice = AddEntrant(*Db, "Alice", 100);
    const TNewEntrant bob = AddEntrant(*Db, "Bob", 101);
    const std::string organiser = NewOrganiserToken(*Db, 102);
    const TVersion a = AddVersion(*Db, alice.Entrant.Id, "c", "uploads/upload-alice-7.tar.gz", 110);
    const TVersion b = AddVersion(*Db, bob.Entrant.Id, "python3", "uploads/upload-bob-8.tar.gz", 111);
    SetVersionFolder(*Db, a.Id, "versions/folder-alice");
    SetVersionStatus(*Db, a.Id, EVersionStatus::Ranked);
    SetVersionStatus(*Db, b.Id, EVersionStatus::Rejected, "build log: main.c:3: error SECRET-LOG-LINE");
    const std::int64_t series = QueueSeries(*Db, ESeriesKind::Ladder, 42, {a.Id, b.Id, a.Id, b.Id}, 120);
    TakeNextSeries(*Db, 121);
    FinishSeries(*Db, series, R"({"points":[9,1,9,1]})", "replays/replay-file-1",
                 {{a.Id, 26.5, 7.5}, {b.Id, 23.5, 7.5}}, 130);
    // Queued after TakeNextSeries, so it stays in the queue and gives the export an unplayed
    // series, with a house seat beside an entrant's version.
    QueueSeries(*Db, ESeriesKind::Validation, 43, {b.Id, TSeat::House("@biflak")}, 131);

    const nlohmann::ordered_json doc = ExportPublic(*Db);
    const std::string text = doc.dump();

    // The const operator[] does not check its index, so the size is asserted before the entries
    // are read.
    ASSERT_EQ(doc["entrants"].size(), 2u);
    EXPECT_EQ(doc["entrants"][0]["name"], "Alice");
    EXPECT_EQ(doc["entrants"][0]["created"], 100);
    const auto& version = doc["entrants"][0]["versions"][0];
    EXPECT_EQ(version["number"], 1);
    EXPECT_EQ(version["language"], "c");
    EXPECT_EQ(version["status"], "ranked");
    EXPECT_EQ(version["mu"], 26.5);
    EXPECT_EQ(version["history"][0]["series"], series);
    EXPECT_EQ(doc["entrants"][1]["versions"][0]["status"], "rejected");
    ASSERT_EQ(doc["series"].size(), 2u);
    EXPECT_EQ(doc["series"][0]["seed"], 42);
    EXPECT_EQ(doc["series"][0]["line_up"][1]["entrant"], "Bob");
    // Versions are numbered for each entrant apart: Bob's was the second added, yet its number is
    // 1.
    EXPECT_EQ(doc["series"][0]["line_up"][1]["version"], 1);
    // The result went in as JSON text and has to come out as nested JSON, not as one quoted
    // string.
    EXPECT_EQ(doc["series"][0]["result"]["points"][0], 9);
    EXPECT_EQ(doc["series"][1]["state"], "queued");
    EXPECT_EQ(doc["series"][1]["line_up"][1]["house"], "@biflak");
    EXPECT_EQ(doc["frozen"], false);

    std::vector<std::string> secrets = {
        alice.Token,    alice.Token.substr(6, 16), alice.Token.substr(23), organiser, "upload-alice",
        "folder-alice", "SECRET-LOG-LINE",         "replay-file-1"};
    TStatement rows = Db->Prepare("SELECT token_hash, token_salt FROM entrants UNION ALL "
                                  "SELECT token_hash, token_salt FROM organiser_tokens");
    while (rows.Step()) {
        // Hash and salt are each sought raw, in hex and in two base64 forms, eight strings a row.
        // An empty one fails the test too, since find returns 0 for an empty string.
        for (const std::string& bytes : {rows.Blob(0), rows.Blob(1)}) {
            secrets.push_back(bytes);
            secrets.push_back(Hex(bytes));
            secrets.push_back(Base64(bytes, sodium_base64_VARIANT_ORIGINAL));
            secrets.push_back(Base64(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING));
        }
    }
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

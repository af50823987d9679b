// The database file: how it is opened, its tables' version, and the entrants, versions,
// series and settings kept in it.
#include <gtest/gtest.h>

#include <limits>

#include "store/Entrants.h"
#include "store/Schema.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Versions.h"
#include "tests/store/StoreFixture.h"

TEST_F(StoreTest, OpensInWalModeWithFullSyncForeignKeysAndABusyTimeout)
{
    // The journal mode is reported as text, so it is read through a statement and not with
    // QueryInt like the numeric settings.
    TStatement mode = Db->Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    EXPECT_EQ(QueryInt("PRAGMA synchronous"), 2); // FULL
    EXPECT_EQ(QueryInt("PRAGMA foreign_keys"), 1);
    // At least five seconds of waiting for a lock held by another connection, in milliseconds; a
    // longer wait also passes.
    EXPECT_GE(QueryInt("PRAGMA busy_timeout"), 5000);
    EXPECT_EQ(QueryInt("PRAGMA user_version"), SchemaVersion);
}

TEST_F(StoreTest, KeepsWhatWasWrittenAcrossOpensAndRefusesANewerFile)
{
    AddEntrant(*Db, "Alice", 100);
    // The argument is evaluated first, so the file is opened again while the old connection still
    // exists. The lookups below then run on the new one.
    Db.emplace(TDatabase::Open(Dir()));
    ASSERT_TRUE(FindEntrant(*Db, "alice"));
    EXPECT_EQ(FindEntrant(*Db, "alice")->Created, 100);

    // One above the version this program knows is the smallest number that must be refused, so a
    // check that is off by one would show here.
    Db->Execute("PRAGMA user_version=" + std::to_string(SchemaVersion + 1));
    try {
        TDatabase::Open(Dir());
        FAIL() << "a file of a newer program was opened";
    } catch (const TStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer arena-server"), std::string::npos) << e.what();
    }
}

// SQLite creates a missing file but not a missing folder, so the open must fail, and the message
// must hold the full path including arena.db.
TEST_F(StoreTest, AFolderThatCannotHoldTheFileIsAnErrorNamingIt)
{
    try {
        TDatabase::Open(Dir() + "/missing");
        FAIL();
    } catch (const TStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open " + Dir() + "/missing/arena.db"), std::string::npos)
            << e.what();
    }
}

// Store operations called inside an open transaction leave the commit to its owner: without Commit
// all of their rows go at the end of the block, with it they stay.
TEST_F(StoreTest, OperationsJoinTheirCallersTransaction)
{
    {
        TTransaction t(*Db);
        const auto alice = AddEntrant(*Db, "Alice", 1).Entrant;
        AddVersion(*Db, alice.Id, "c", "u", 1);
        // The name is taken in another case, so this throws inside the open transaction. Alice
        // must still be found afterwards, which shows that the failure did not end the outer
        // transaction.
        EXPECT_THROW(AddEntrant(*Db, "alice", 1), TStoreError); // only its own rows are taken back
        EXPECT_TRUE(FindEntrant(*Db, "Alice"));
    } // not committed
    // The entrant and her version are both gone, since the block ended without Commit.
    EXPECT_FALSE(FindEntrant(*Db, "Alice"));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM versions"), 0);
    {
        TTransaction t(*Db);
        const auto bob = AddEntrant(*Db, "Bob", 1).Entrant;
        AddVersion(*Db, bob.Id, "c", "u", 1);
        t.Commit();
    }
    EXPECT_EQ(VersionsOf(*Db, FindEntrant(*Db, "Bob")->Id).size(), 1u);
}

TEST(EntrantNames, TakesOnlyPlainNamesThatShowAsTheyAre)
{
    // The length limit is tried on both sides, 32 and 33 characters. The name with a NUL is given
    // its length, 8, because a plain literal would end at "nul" and pass as a good name.
    const struct {
        std::string Name;
        bool Good;
    } cases[] = {
        {"a", true},
        {"Team 7.b-c_d", true},
        {std::string(32, 'x'), true},
        {std::string(33, 'x'), false},
        {"", false},
        {" lead", false},
        {"trail ", false},
        {"two  spaces", false},
        {"tab\there", false},
        {"new\nline", false},
        {std::string("nul\0byte", 8), false},
        {"caf\u00e9", false},  // a letter outside ASCII
        {"\u0430lice", false}, // Cyrillic a: would pass for "alice"
        {"<script>", false},
        {"a/b", false},
        {"\x1b[31mred", false}, // a terminal escape in the organiser's list
    };
    // NameProblem returns an empty text for a good name and a reason otherwise; only whether there
    // is a reason is compared.
    for (const auto& c : cases) EXPECT_EQ(NameProblem(c.Name).empty(), c.Good) << c.Name;
}

// Names are compared without regard to case but kept as first written. The three outcomes of a
// revocation are told apart, so a caller can treat a repeated one differently from an unknown
// name.
TEST_F(StoreTest, EntrantNamesAreUniqueInAnyCaseAndRevokedOnce)
{
    const TNewEntrant alice = AddEntrant(*Db, "Alice", 10);
    EXPECT_EQ(alice.Entrant.Name, "Alice");
    EXPECT_THROW(AddEntrant(*Db, "ALICE", 11), TStoreError);
    EXPECT_THROW(AddEntrant(*Db, "bad/name", 11), TStoreError);
    AddEntrant(*Db, "Bob", 12);
    EXPECT_EQ(RevokeEntrant(*Db, "alice"), ERevoke::Revoked);
    EXPECT_EQ(RevokeEntrant(*Db, "Alice"), ERevoke::AlreadyRevoked);
    EXPECT_EQ(RevokeEntrant(*Db, "Carol"), ERevoke::NoSuchEntrant);

    const std::vector<TEntrantRecord> all = ListEntrants(*Db);
    // Exactly two entries: the refused "ALICE" and "bad/name" left no rows, and revoking keeps
    // Alice in the list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Name, "Alice");
    EXPECT_TRUE(all[0].Revoked);
    EXPECT_EQ(all[1].Name, "Bob");
    EXPECT_FALSE(all[1].Revoked);
    EXPECT_EQ(EntrantById(*Db, all[1].Id)->Created, 12);
}

// Adds two entrants to the empty store and keeps their ids for the tests.
class VersionsTest : public StoreTest {
protected:
    std::int64_t Alice = 0, Bob = 0;
    void SetUp() override
    {
        // The base goes first, since the lines below already use Db.
        StoreTest::SetUp();
        Alice = AddEntrant(*Db, "Alice", 1).Entrant.Id;
        Bob = AddEntrant(*Db, "Bob", 1).Entrant.Id;
    }
};

// Follows versions from upload to retirement: numbers count up within one entrant, while at most
// one version per entrant is ranked.
TEST_F(VersionsTest, AreNumberedPerEntrantAndRankedOneAtATime)
{
    const TVersion a1 = AddVersion(*Db, Alice, "c", "uploads/1.tar.gz", 20);
    const TVersion b1 = AddVersion(*Db, Bob, "python3", "uploads/2.tar.gz", 21);
    const TVersion a2 = AddVersion(*Db, Alice, "c++", "uploads/3.tar.gz", 22);
    EXPECT_EQ(a1.Number, 1);
    EXPECT_EQ(b1.Number, 1);
    EXPECT_EQ(a2.Number, 2);
    EXPECT_EQ(a2.Status, EVersionStatus::Building);
    // An unknown language is refused, as is an unknown entrant below; neither may leave a row, or
    // the list of building versions that follows would be longer.
    EXPECT_THROW(AddVersion(*Db, Alice, "rust", "u", 23), TStoreError);
    EXPECT_THROW(AddVersion(*Db, 999, "c", "u", 23), TStoreError); // no such entrant

    std::vector<std::int64_t> building;
    for (const TVersion& v : VersionsWithStatus(*Db, EVersionStatus::Building)) building.push_back(v.Id);
    // Versions of both entrants come in the order they were added, not grouped by entrant.
    EXPECT_EQ(building, (std::vector<std::int64_t>{a1.Id, b1.Id, a2.Id}));

    SetVersionFolder(*Db, a1.Id, "versions/1");
    SetVersionStatus(*Db, a1.Id, EVersionStatus::Validating);
    SetVersionStatus(*Db, a1.Id, EVersionStatus::Ranked);
    SetVersionRating(*Db, a1.Id, 25, 8);
    EXPECT_EQ(RankedVersion(*Db, Alice)->Id, a1.Id);
    EXPECT_EQ(RankedVersion(*Db, Alice)->Folder, "versions/1");
    EXPECT_EQ(RankedVersion(*Db, Alice)->Mu, 25.0);
    // Bob's version is still building, so there is no ranked one and the result is empty.
    EXPECT_FALSE(RankedVersion(*Db, Bob));

    SetVersionStatus(*Db, b1.Id, EVersionStatus::Rejected, "does not compile");
    EXPECT_EQ(FindVersion(*Db, b1.Id)->Reason, "does not compile");

    // A newer version ranked retires the one before: an entrant plays with one bot.
    SetVersionStatus(*Db, a2.Id, EVersionStatus::Ranked);
    EXPECT_EQ(RankedVersion(*Db, Alice)->Id, a2.Id);
    EXPECT_EQ(FindVersion(*Db, a1.Id)->Status, EVersionStatus::Retired);
    // Counts over all entrants: a2 alone is ranked, and the retired a1 still belongs to Alice's
    // versions.
    EXPECT_EQ(VersionsWithStatus(*Db, EVersionStatus::Ranked).size(), 1u);
    EXPECT_EQ(VersionsOf(*Db, Alice).size(), 2u);

    EXPECT_THROW(SetVersionStatus(*Db, 999, EVersionStatus::Ranked), TStoreError);
    EXPECT_EQ(RankedVersion(*Db, Alice)->Id, a2.Id); // the failed call retired nothing
}

// Gives each of the two entrants one version, A and B, to be seated in series.
class SeriesTest : public VersionsTest {
protected:
    std::int64_t A = 0, B = 0;
    void SetUp() override
    {
        VersionsTest::SetUp();
        A = AddVersion(*Db, Alice, "c", "u1", 1).Id;
        B = AddVersion(*Db, Bob, "c", "u2", 1).Id;
    }
};

// Takes two series through the queue and checks that results, ratings and the running counts of a
// version agree after each finish, and that a second finish is ignored.
TEST_F(SeriesTest, GoFromTheQueueToPlayingToDoneWithTheirRatingsInOrder)
{
    // The largest seed, 2^64 - 1, does not fit SQLite's signed 64-bit integers as a positive
    // number, so it shows whether a seed comes back unchanged.
    const std::uint64_t bigSeed = std::numeric_limits<std::uint64_t>::max();
    // One version may hold several seats, and the seats must come back in the same order.
    const std::int64_t first = QueueSeries(*Db, ESeriesKind::Validation, bigSeed, {A, B, A, B}, 30);
    const std::int64_t second = QueueSeries(*Db, ESeriesKind::Ladder, 7, {B, TSeat::House("@zentrax"), A}, 31);
    // Refused line-ups: an unknown version, no seats, a house seat without a name and one with a
    // name of 65 characters. None may enter the queue, or the third take below would find a
    // series.
    EXPECT_THROW(QueueSeries(*Db, ESeriesKind::Ladder, 7, {A, 999}, 32), TStoreError);
    EXPECT_THROW(QueueSeries(*Db, ESeriesKind::Ladder, 7, {}, 32), TStoreError);
    EXPECT_THROW(QueueSeries(*Db, ESeriesKind::Ladder, 7, {A, TSeat::House("")}, 32), TStoreError);
    EXPECT_THROW(QueueSeries(*Db, ESeriesKind::Ladder, 7, {A, TSeat::House(std::string(65, 'h'))}, 32), TStoreError);

    // Taking hands out the series queued first, marks it as playing and records the given time as
    // its start.
    const auto taken = TakeNextSeries(*Db, 40);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Id, first);
    EXPECT_EQ(taken->Seed, bigSeed);
    EXPECT_EQ(taken->Kind, ESeriesKind::Validation);
    EXPECT_EQ(taken->LineUp, (std::vector<TSeat>{A, B, A, B}));
    EXPECT_EQ(taken->State, ESeriesState::Playing);
    EXPECT_EQ(taken->Started, 40);
    const auto next = TakeNextSeries(*Db, 41);
    EXPECT_EQ(next->Id, second);
    EXPECT_EQ(next->LineUp, (std::vector<TSeat>{B, TSeat::House("@zentrax"), A}));
    // Both series are playing now, so nothing is left to take.
    EXPECT_FALSE(TakeNextSeries(*Db, 42));

    // Each rating entry holds the version, its new mu and sigma, and its place. A sat in two seats
    // but gets one entry, so the series counts once for it.
    EXPECT_TRUE(FinishSeries(*Db, first, R"({"points":[1,2,3,4]})", "replays/1.rpl", {{A, 27, 7, 1}, {B, 23, 7, 2}}, 50));
    const auto done = FindSeries(*Db, first);
    EXPECT_EQ(done->State, ESeriesState::Done);
    EXPECT_EQ(done->Result, R"({"points":[1,2,3,4]})");
    EXPECT_EQ(done->Replay, "replays/1.rpl");
    EXPECT_EQ(done->Finished, 50);
    EXPECT_EQ(FindVersion(*Db, A)->Mu, 27.0);
    EXPECT_TRUE(FinishSeries(*Db, second, "{}", "", {{A, 28, 6, 4}}, 51));
    const auto history = RatingHistory(*Db, A);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Series, first);
    EXPECT_EQ(history[1].Mu, 28.0);
    EXPECT_EQ(history[1].Sigma, 6.0);
    // The last steps only, still in order; the series and places counted as they came.
    const auto last = RatingHistory(*Db, A, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].Series, second);
    EXPECT_EQ(FindVersion(*Db, A)->Series, 2);
    // Place 1 in the first series and 4 in the second make 5.
    EXPECT_EQ(FindVersion(*Db, A)->PlaceSum, 5.0);
    EXPECT_EQ(FindVersion(*Db, B)->Series, 1);
    // Done is done: a second report of the same series changes nothing.
    EXPECT_FALSE(FinishSeries(*Db, first, "{}", "", {{A, 1, 1, 1}}, 52));
    EXPECT_EQ(FindVersion(*Db, A)->Mu, 28.0);
    EXPECT_EQ(FindVersion(*Db, A)->Series, 2);
}

// A finish is all or nothing: the result, the state and the ratings are stored together or not at
// all.
TEST_F(SeriesTest, AFinishThatCannotBeRecordedWholeRecordsNothing)
{
    const std::int64_t id = QueueSeries(*Db, ESeriesKind::Ladder, 1, {A}, 1);
    TakeNextSeries(*Db, 2);
    // The result has to be valid JSON, even though it is passed as plain text.
    EXPECT_THROW(FinishSeries(*Db, id, "{not json", "", {{A, 30, 5}}, 3), TStoreError);
    // A rating for a version that did not play: the earlier rows of the call are taken back.
    EXPECT_THROW(FinishSeries(*Db, id, "{}", "", {{A, 30, 5}, {B, 20, 5}}, 3), TStoreError);
    EXPECT_THROW(FinishSeries(*Db, id, "{}", "", {{A, 30, 5}, {0, 20, 5}}, 3), TStoreError); // a house seat
    // The series is still playing after three failed finishes, and A has no history, no mu and a
    // count of 0, although its own entry was valid each time.
    EXPECT_EQ(FindSeries(*Db, id)->State, ESeriesState::Playing);
    EXPECT_TRUE(RatingHistory(*Db, A).empty());
    EXPECT_FALSE(FindVersion(*Db, A)->Mu);
    EXPECT_EQ(FindVersion(*Db, A)->Series, 0);
}

TEST_F(SeriesTest, VoidedSeriesAreNotFinishedAndLostOnesArePlayedAgain)
{
    const std::int64_t voided = QueueSeries(*Db, ESeriesKind::Ladder, 1, {A, B}, 1);
    const std::int64_t lost = QueueSeries(*Db, ESeriesKind::Ladder, 2, {A, B}, 1);
    const std::int64_t done = QueueSeries(*Db, ESeriesKind::Ladder, 3, {A, B}, 1);
    // All three must be playing first: finishing and requeuing below both start from that state.
    for (int i = 0; i < 3; ++i) TakeNextSeries(*Db, 5);
    ASSERT_TRUE(FinishSeries(*Db, done, "{}", "", {}, 6));

    EXPECT_TRUE(VoidSeries(*Db, voided, 7));
    // Only the first call voids the series; the repeated one changes nothing and says so by
    // returning false.
    EXPECT_FALSE(VoidSeries(*Db, voided, 7));
    EXPECT_FALSE(VoidSeries(*Db, done, 7)); // a finished series keeps its result
    // The rating passed here must not be applied either, as a void series takes no result.
    EXPECT_FALSE(FinishSeries(*Db, voided, "{}", "", {{A, 1, 1}}, 8));
    EXPECT_EQ(FindSeries(*Db, voided)->State, ESeriesState::Void);

    // Of the three, only the lost one is still playing, so the count is 1; the void and the done
    // series keep their states.
    EXPECT_EQ(RequeuePlayingSeries(*Db), 1);
    const auto again = TakeNextSeries(*Db, 9);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Id, lost);
    // The start is overwritten by the second take: 9, no longer 5.
    EXPECT_EQ(again->Started, 9);
    EXPECT_EQ(SeriesInState(*Db, ESeriesState::Done).size(), 1u);
}

TEST_F(StoreTest, FrozenIsOffUntilSet)
{
    EXPECT_FALSE(IsFrozen(*Db));
    SetFrozen(*Db, true);
    // A second connection to the same folder sees the change at once, so the flag is kept in the
    // file and not in the memory of the one that set it.
    TDatabase other = TDatabase::Open(Dir()); // as the server sees it
    EXPECT_TRUE(IsFrozen(other));
    SetFrozen(*Db, false);
    EXPECT_FALSE(IsFrozen(*Db));
    SetSetting(*Db, "other", "x");
    EXPECT_EQ(GetSetting(*Db, "other"), "x");
    // A key that was never set gives an empty result, not an empty text.
    EXPECT_FALSE(GetSetting(*Db, "none"));
}

// Several processes on one database, as the web server, the ladder and the organiser's
// commands share it: writes at once wait for each other instead of failing, a queued
// series is taken by one taker only, and a commit that returned survives SIGKILL.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "store/Entrants.h"
#include "store/SeriesRecords.h"
#include "store/Versions.h"
#include "tests/common/TextFile.h"
#include "tests/store/StoreFixture.h"

namespace {

// Runs work in a child process; its exit status says whether it threw.
pid_t Child(const std::function<void()>& work)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int status = 0;
    try {
        work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", getpid(), e.what());
        status = 1;
    }
    std::fflush(nullptr);
    _exit(status);
}

int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A line from the child on the pipe, or empty when it ended first.
std::string ReadLine(int fd)
{
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void Say(int fd, const std::string& line) { (void)!write(fd, (line + "\n").data(), line.size() + 1); }

} // namespace

// Two processes make a new database at the same moment, then add entrants, versions and
// series and take series from the queue as fast as they can. No write is lost or fails,
// and no series is taken twice.
TEST(StoreProcesses, TwoWritersAtOnceWaitForEachOtherAndTakeEachSeriesOnce)
{
    const auto folder = TTempFolder::Make("store-test");
    ASSERT_TRUE(folder);
    const std::string dir = folder->Path();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    constexpr int Rounds = 60;
    std::vector<pid_t> children;
    for (int k = 0; k < 2; ++k) {
        children.push_back(Child([&, k] {
            close(start[1]);
            ReadLine(start[0]); // both start when the parent closes the pipe
            TDatabase db = TDatabase::Open(dir);
            std::ofstream taken(dir + "/taken-" + std::to_string(k));
            for (int i = 0; i < Rounds; ++i) {
                const auto entrant = AddEntrant(db, "p" + std::to_string(k) + "-" + std::to_string(i), i).Entrant;
                const auto version = AddVersion(db, entrant.Id, "c", "u", i);
                QueueSeries(db, ESeriesKind::Ladder, static_cast<std::uint64_t>(i), {version.Id}, i);
                if (const auto series = TakeNextSeries(db, i)) taken << series->Id << "\n";
            }
            while (const auto series = TakeNextSeries(db, 0)) taken << series->Id << "\n";
        }));
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) EXPECT_EQ(Wait(pid), 0);

    TDatabase db = TDatabase::Open(dir);
    EXPECT_EQ(ListEntrants(db).size(), 2u * Rounds);
    EXPECT_EQ(SeriesInState(db, ESeriesState::Playing).size(), 2u * Rounds);
    std::multiset<std::int64_t> taken;
    for (int k = 0; k < 2; ++k) {
        std::istringstream lines(ReadTextFile(dir + "/taken-" + std::to_string(k)));
        for (std::int64_t id; lines >> id;) taken.insert(id);
    }
    EXPECT_EQ(taken.size(), 2u * Rounds);
    EXPECT_EQ(std::set<std::int64_t>(taken.begin(), taken.end()).size(), taken.size()) << "a series was taken twice";
}

// Two organisers add the same names at the same moment: each name is taken once, in any
// case, and the other is told it is taken.
TEST_F(StoreTest, TwoWritersAddingOneNameAtOnceMakeOneEntrant)
{
    constexpr int Names = 30;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < 2; ++k) {
        children.push_back(Child([&, k] {
            close(start[1]);
            ReadLine(start[0]);
            TDatabase db = TDatabase::Open(Dir());
            std::ofstream added(Dir() + "/added-" + std::to_string(k));
            for (int i = 0; i < Names; ++i) {
                try {
                    AddEntrant(db, (k == 0 ? "same-" : "SAME-") + std::to_string(i), i);
                    added << i << "\n";
                } catch (const TStoreError& e) {
                    if (std::string(e.what()).find("is taken") == std::string::npos) throw;
                }
            }
        }));
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) EXPECT_EQ(Wait(pid), 0);
    const std::string added = ReadTextFile(Dir() + "/added-0") + ReadTextFile(Dir() + "/added-1");
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), Names);
    EXPECT_EQ(ListEntrants(*Db).size(), static_cast<std::size_t>(Names));
}

// A ladder process commits a finished series and is killed the moment the commit returns:
// the series, its result and its ratings are there for the next process; work not yet
// committed by a process killed mid-transaction is not, and the file still opens.
TEST_F(StoreTest, ACommittedSeriesSurvivesSigkillAndAnUncommittedOneLeavesNoTrace)
{
    const auto alice = AddEntrant(*Db, "Alice", 1).Entrant;
    const std::int64_t version = AddVersion(*Db, alice.Id, "c", "u", 1).Id;
    const std::int64_t series = QueueSeries(*Db, ESeriesKind::Ladder, 5, {version}, 1);
    Db.reset();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t writer = Child([&] {
        close(fds[0]);
        TDatabase db = TDatabase::Open(Dir());
        TakeNextSeries(db, 2);
        FinishSeries(db, series, R"({"places":[1]})", "replays/1", {{version, 30, 4}}, 3);
        Say(fds[1], "done");
        {
            TTransaction t(db);
            AddEntrant(db, "Uncommitted", 4); // nested in this open transaction: waits for COMMIT
            Say(fds[1], "inside");
            pause();
        }
    });
    close(fds[1]);
    EXPECT_EQ(ReadLine(fds[0]), "done");
    EXPECT_EQ(ReadLine(fds[0]), "inside");
    kill(writer, SIGKILL);
    EXPECT_EQ(Wait(writer), 128 + SIGKILL);
    close(fds[0]);

    TDatabase db = TDatabase::Open(Dir());
    const auto found = FindSeries(db, series);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->State, ESeriesState::Done);
    EXPECT_EQ(found->Result, R"({"places":[1]})");
    ASSERT_EQ(RatingHistory(db, version).size(), 1u);
    EXPECT_EQ(FindVersion(db, version)->Mu, 30.0);
    EXPECT_FALSE(FindEntrant(db, "Uncommitted"));
    AddEntrant(db, "After", 5); // the killed writer's lock went with it
}

// arena-server killed with SIGKILL at many moments while its ladder plays and uploads
// arrive, started again each time; and its ladder, or one of the ladder's workers, killed
// alone. What was answered or finished before a kill is there after it, unchanged, and
// the ratings are exactly what the finished series give when replayed in order.
// ARENA_KILL_SEED=N repeats the moments of a failed run (the seed is printed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "league/Rating.h"
#include "store/Database.h"
#include "tests/common/TextFile.h"
#include "tests/server/ServerProcess.h"

namespace {

struct TSeriesRow {
    std::string Kind, LineUp, State, Result;
    std::int64_t Seed = 0;
    bool operator==(const TSeriesRow&) const = default;
};

struct TRatingRowSeen {
    std::int64_t Series = 0, Version = 0;
    double Mu = 0, Sigma = 0;
};

struct TVersionRow {
    std::string Entrant, Status, Upload, Folder;
    std::int64_t Number = 0;
    std::optional<double> Mu, Sigma;
};

// What the data folder holds, read straight from the database.
struct TSeen {
    std::map<std::int64_t, TSeriesRow> Series;
    std::vector<TRatingRowSeen> Ratings; // in the order they were written
    std::map<std::int64_t, TVersionRow> Versions;
};

TSeen Look(const fs::path& data)
{
    TSeen seen;
    TDatabase db = TDatabase::Open(data.string());
    for (TStatement s = db.Prepare("SELECT id, kind, seed, line_up, state, result FROM series"); s.Step();)
        seen.Series[s.Int(0)] = TSeriesRow{s.Text(1), s.Text(3), s.Text(4), s.Text(5), s.Int(2)};
    for (TStatement s = db.Prepare("SELECT series, version, mu, sigma FROM ratings ORDER BY rowid"); s.Step();)
        seen.Ratings.push_back({s.Int(0), s.Int(1), s.Real(2), s.Real(3)});
    for (TStatement s = db.Prepare("SELECT v.id, e.name, v.status, v.upload, v.folder, v.number, v.mu, v.sigma FROM versions v "
                                   "JOIN entrants e ON e.id = v.entrant");
         s.Step();)
        seen.Versions[s.Int(0)] = TVersionRow{s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Int(5), s.OptionalReal(6), s.OptionalReal(7)};
    return seen;
}

// Every version starts at the league's first rating (each entrant here has one version);
// the done ladder series, replayed by their places in the order their ratings were
// written, give every rating row and every version's rating.
void ExpectRatingsReplay(const TSeen& seen)
{
    std::map<std::int64_t, TRating> rating;
    std::set<std::int64_t> replayed;
    std::map<std::int64_t, int> rows;
    for (const auto& r : seen.Ratings) ++rows[r.Series];
    for (std::size_t i = 0; i < seen.Ratings.size(); ++i) {
        const std::int64_t id = seen.Ratings[i].Series;
        if (replayed.count(id)) continue;
        replayed.insert(id);
        ASSERT_TRUE(seen.Series.count(id)) << "a rating row of no series: " << id;
        const TSeriesRow& s = seen.Series.at(id);
        EXPECT_EQ(s.State, "done") << "series " << id << " has ratings but is " << s.State;
        EXPECT_EQ(s.Kind, "ladder") << "series " << id;
        const auto result = nlohmann::json::parse(s.Result, nullptr, false);
        ASSERT_TRUE(result.is_object()) << s.Result;
        std::vector<TRating*> four;
        std::vector<int> places;
        std::vector<std::int64_t> versions;
        for (const auto& seat : result["seats"]) {
            versions.push_back(seat["version"].get<std::int64_t>());
            places.push_back(seat["place"].get<int>());
        }
        ASSERT_EQ(rows[id], static_cast<int>(versions.size())) << "series " << id << " lacks ratings";
        for (std::int64_t v : versions) four.push_back(&rating[v]);
        UpdateRatings(four, places);
        for (std::size_t j = i; j < seen.Ratings.size(); ++j)
            if (seen.Ratings[j].Series == id) {
                EXPECT_DOUBLE_EQ(seen.Ratings[j].Mu, rating[seen.Ratings[j].Version].Mu) << "series " << id;
                EXPECT_DOUBLE_EQ(seen.Ratings[j].Sigma, rating[seen.Ratings[j].Version].Sigma) << "series " << id;
            }
    }
    for (const auto& [id, s] : seen.Series)
        EXPECT_TRUE(s.Kind != "ladder" || s.State != "done" || replayed.count(id)) << "done series " << id << " was never rated";
    for (const auto& [id, v] : seen.Versions) {
        if (!rating.count(id)) continue;
        ASSERT_TRUE(v.Mu && v.Sigma) << "version " << id;
        EXPECT_DOUBLE_EQ(*v.Mu, rating[id].Mu) << "version " << id;
        EXPECT_DOUBLE_EQ(*v.Sigma, rating[id].Sigma) << "version " << id;
    }
}

// The points of each seat when arena-eval, a program never killed, plays the series' line-up
// of house bots with its seed; nothing when a seat is not a house bot.
std::optional<std::vector<long>> PlayedByEval(const TSeen& seen, const TSeriesRow& series, int games, const fs::path& folder)
{
    std::string line = "'" + (BuildDir() / "arena-eval").string() + "' --series 1 --jobs 1 --games " + std::to_string(games) +
                       " --seed " + std::to_string(series.Seed);
    int seat = 0;
    for (const auto& id : nlohmann::json::parse(series.LineUp)) {
        const auto v = seen.Versions.find(id.get<std::int64_t>());
        if (v == seen.Versions.end() || v->second.Folder.empty() || v->second.Folder[0] != '@') return std::nullopt;
        line += " --seat " + std::to_string(++seat) + "=" + v->second.Folder;
    }
    const fs::path json = folder / "eval.json";
    line += " --json '" + json.string() + "' > '" + (folder / "eval.out").string() + "' 2>&1";
    if (std::system(line.c_str()) != 0) return std::vector<long>{};
    const auto doc = nlohmann::json::parse(ReadTextFile(json), nullptr, false);
    std::vector<long> points;
    if (doc.is_object() && !doc["series"].empty())
        for (int i = 0; i < seat; ++i) points.push_back(doc["series"][0]["points"][static_cast<std::size_t>(i)].get<long>());
    return points;
}

// A process's state letter and parent, from /proc; nothing when it is gone.
std::optional<std::pair<char, pid_t>> StatOf(pid_t pid)
{
    const std::string stat = ReadTextFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    char state = 0;
    int ppid = 0;
    if (close == std::string::npos || std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &ppid) != 2) return std::nullopt;
    return std::make_pair(state, static_cast<pid_t>(ppid));
}

pid_t ParentOf(pid_t pid)
{
    const auto stat = StatOf(pid);
    return stat ? stat->second : -1;
}

// The live children of parent. An orphan comes back to this test, which is a subreaper:
// its zombies are reaped on the way.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const auto stat = StatOf(pid);
        if (!stat || stat->second != parent) continue;
        if (stat->first == 'Z') {
            if (parent == getpid()) waitpid(pid, nullptr, WNOHANG);
            continue;
        }
        children.push_back(pid);
    }
    return children;
}

std::string NameOf(pid_t pid)
{
    std::string comm = ReadTextFile("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

// Every live process named name below pid.
std::vector<pid_t> Named(pid_t top, const std::string& name)
{
    std::vector<pid_t> found;
    std::vector<pid_t> todo{top};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        for (pid_t c : ChildrenOf(p)) {
            if (NameOf(c) == name) found.push_back(c);
            todo.push_back(c);
        }
    }
    return found;
}

// The live ladders below this test. A worker is a copy of its ladder and bears the
// ladder's name for a moment after it is forked: a ladder is the keeper's child.
std::vector<pid_t> Ladders()
{
    std::vector<pid_t> found;
    for (pid_t p : Named(getpid(), "arena-ladder"))
        if (NameOf(ParentOf(p)) == "arena-keeper") found.push_back(p);
    return found;
}

class KillTable : public TServerTest {
protected:
    void SetUp() override
    {
        // Whatever a killed server leaves running comes back here, where it can be seen.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        StartIn("arena-kill-test");
    }
    void TearDown() override
    {
        server.reset();
        for (int i = 0; i < 500 && !Ladders().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        TServerTest::TearDown();
    }

    fs::path CBot() { return MakeUpload(dir, "cbot", {{"bot.c", ReadTextFile(fs::path(std::getenv("ARENA_SOURCE_DIR")) / "examples/c/bot.c")}}); }

    // Waits (long: the machine may be loaded) until check answers true of the data.
    bool Until(const std::function<bool(const TSeen&)>& check)
    {
        for (int i = 0; i < 3000; ++i) {
            if (check(Look(server->Data()))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

int Count(const TSeen& seen, const std::string& state, const std::string& kind = "")
{
    int n = 0;
    for (const auto& [id, s] : seen.Series) n += s.State == state && (kind.empty() || s.Kind == kind);
    return n;
}

} // namespace

TEST_F(KillTable, ThirtyKillsLoseNoUploadNoSeriesAndNoRating)
{
    const char* given = std::getenv("ARENA_KILL_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device()();
    std::printf("ARENA_KILL_SEED=%u\n", seed);
    SCOPED_TRACE("ARENA_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const fs::path upload = CBot();

    std::map<std::string, int> accepted; // entrant -> its version answered with 202
    std::set<std::int64_t> waited;       // series queued (or put back) at a kill
    TSeen before = Look(server->Data());
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const auto wait = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        // The first kills fall among the house bots alone, whose series arena-eval can play.
        const bool uploads = round >= 5 && round < 25 && std::uniform_int_distribution<int>(0, 2)(random) == 0;
        if (uploads) {
            const std::string name = "Entrant" + std::to_string(round);
            const std::string token = server->AddEntrant(name);
            const THttpAnswer put = server->Http("PUT", "/api/bot?language=c", token, upload);
            ASSERT_EQ(put.Status, 202) << put.Body;
            accepted[name] = put.Json()["version"].get<int>();
        }
        std::this_thread::sleep_for(wait);
        // One ladder at most, also just before a kill.
        EXPECT_LE(Ladders().size(), 1u);
        server->Kill(9);

        const TSeen after = Look(server->Data());
        for (const auto& [id, s] : before.Series)
            if (s.State == "done") {
                ASSERT_TRUE(after.Series.count(id)) << "lost series " << id;
                EXPECT_EQ(after.Series.at(id), s) << "series " << id << " changed";
            }
        EXPECT_EQ(Count(after, "playing"), 0) << "a series was left playing";
        std::map<std::string, int> found;
        for (const auto& [id, v] : after.Versions) {
            found[v.Entrant] = static_cast<int>(v.Number);
            EXPECT_TRUE(!accepted.count(v.Entrant) || fs::exists(v.Upload)) << v.Upload;
        }
        for (const auto& [name, number] : accepted) EXPECT_EQ(found[name], number) << name << "'s upload was lost";
        ExpectRatingsReplay(after);
        for (const auto& [id, s] : after.Series)
            if (s.State == "queued") waited.insert(id);
        before = after;
        ASSERT_TRUE(server->Start()) << server->Err();
        EXPECT_LE(Ladders().size(), 1u);
    }

    // Left alone, the ladder settles every upload and rates on.
    const int rated = Count(before, "done", "ladder");
    ASSERT_TRUE(Until([&](const TSeen& seen) {
        for (const auto& [id, v] : seen.Versions)
            if (v.Status == "building" || v.Status == "validating") return false;
        return Count(seen, "done", "ladder") >= rated + 2;
    })) << server->Err();
    EXPECT_EQ(server->Stop(), 0);
    const TSeen last = Look(server->Data());
    EXPECT_EQ(Count(last, "playing"), 0);
    ExpectRatingsReplay(last);
    // Series a kill fell on or before, played after it, score what a run never killed gives.
    int compared = 0;
    for (std::int64_t id : waited) {
        const TSeriesRow& s = last.Series.at(id);
        if (s.State != "done" || compared == 6) continue;
        const auto points = PlayedByEval(last, s, 2, dir);
        if (!points) continue;
        ++compared;
        std::vector<long> ours;
        const auto result = nlohmann::json::parse(s.Result);
        for (const auto& seat : result["seats"]) ours.push_back(seat["points"].get<long>());
        EXPECT_EQ(ours, *points) << "series " << id << " (seed " << s.Seed << "): " << ReadTextFile(dir / "eval.out");
    }
    EXPECT_GT(compared, 0);
    // The uploads were good programs: a kill never turned one into a refusal.
    for (const auto& [id, v] : last.Versions)
        EXPECT_TRUE(!accepted.count(v.Entrant) || v.Status == "ranked") << v.Entrant << " is " << v.Status;
    std::printf("%d ladder series done, %zu uploads, %d series void\n", Count(last, "done", "ladder"), accepted.size(), Count(last, "void"));
}

// The ladder alone killed: the server starts it again, and the series it was playing is
// played again under its own id and seed and rated once, as if nothing had happened.
TEST_F(KillTable, ALadderKilledAloneIsStartedAgainAndReplaysItsSeries)
{
    TSeen playing;
    ASSERT_TRUE(Until([&](const TSeen& seen) {
        playing = seen;
        return Count(seen, "playing") > 0 && !Named(getpid(), "arena-worker").empty();
    })) << server->Err();
    const auto ladders = Ladders();
    ASSERT_EQ(ladders.size(), 1u);
    // The workers at play are held still while their ladder is killed, so none can end its
    // series in between. Each must then end by the death signal its ladder's end sends,
    // not play on once let go.
    // A worker that ended its series before it could be held is left out.
    std::vector<pid_t> held;
    for (pid_t worker : ChildrenOf(ladders[0])) {
        if (NameOf(worker) != "arena-worker" || kill(worker, SIGSTOP) != 0) continue;
        auto stat = StatOf(worker);
        for (; stat && stat->first != 'T' && stat->first != 'Z'; stat = StatOf(worker)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (stat && stat->first == 'T') held.push_back(worker);
    }
    kill(ladders[0], SIGKILL);
    while (StatOf(ladders[0]) && StatOf(ladders[0])->first != 'Z') std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Each held worker is now this test's child, dead already or let go here.
    int orphans = 0;
    for (pid_t worker : held) {
        kill(worker, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(worker, &status, 0), worker);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "an orphaned worker played on: status " << status;
        ++orphans;
    }
    std::printf("%d workers ended with their ladder\n", orphans);
    std::set<std::int64_t> inFlight;
    for (const auto& [id, s] : playing.Series)
        if (s.State == "playing") inFlight.insert(id);
    ASSERT_TRUE(Until([&](const TSeen& seen) {
        for (std::int64_t id : inFlight)
            if (seen.Series.at(id).State != "done") return false;
        return true;
    })) << server->Err();
    const auto again = Ladders();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0], ladders[0]);
    const TSeen seen = Look(server->Data());
    EXPECT_EQ(Count(seen, "void"), 0);
    for (std::int64_t id : inFlight) EXPECT_EQ(seen.Series.at(id).Seed, playing.Series.at(id).Seed);
    ExpectRatingsReplay(seen);
    EXPECT_NE(server->Err().find("the ladder ended (Killed); it starts again"), std::string::npos) << server->Err();
}

// One worker killed: its series counts for nothing (no rating, no loss for anyone) and the
// same line-up is played again with the same seed.
TEST_F(KillTable, AWorkerKilledLosesItsSeriesForNobody)
{
    TSeen playing;
    std::vector<pid_t> workers;
    ASSERT_TRUE(Until([&](const TSeen& seen) {
        playing = seen;
        const auto ladders = Ladders();
        // The ladder's own children: a worker's children are seats and builds.
        workers.clear();
        for (pid_t c : ladders.size() == 1 ? ChildrenOf(ladders[0]) : std::vector<pid_t>{})
            if (NameOf(c) == "arena-worker") workers.push_back(c);
        return Count(seen, "playing") > 0 && !workers.empty();
    })) << server->Err();
    kill(workers[0], SIGKILL);
    TSeen seen;
    ASSERT_TRUE(Until([&](const TSeen& now) {
        seen = now;
        // Every void series has a done twin: the same line-up and seed, played again.
        if (Count(now, "void") == 0) return false;
        for (const auto& [id, s] : now.Series) {
            if (s.State != "void") continue;
            bool twin = false;
            for (const auto& [other, t] : now.Series) twin |= other > id && t.State == "done" && t.Seed == s.Seed && t.LineUp == s.LineUp;
            if (!twin) return false;
        }
        return true;
    })) << server->Err();
    EXPECT_EQ(Count(seen, "void"), 1);
    for (const auto& [id, s] : seen.Series)
        if (s.State == "void") {
            EXPECT_EQ(playing.Series.at(id).State, "playing");
            for (const auto& r : seen.Ratings) EXPECT_NE(r.Series, id) << "the lost series was rated";
        }
    ExpectRatingsReplay(seen);
}

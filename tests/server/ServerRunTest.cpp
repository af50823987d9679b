// arena-server as entrants and an organiser use it: tokens from the organiser's command,
// uploads over HTTP, builds in the sandbox, validation against the house bots, the ladder,
// and the server killed and started again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

#include "tests/common/TextFile.h"
#include "tests/server/ServerProcess.h"

namespace {

class ServerRun : public TServerTest {
protected:
    void SetUp() override { StartIn("arena-server-test"); }

    // The entrant's version once it is past building and validating; a loaded machine
    // builds slowly, so the wait is long and ends as soon as the status moves on.
    nlohmann::json Settled(const std::string& token, int number)
    {
        for (int i = 0; i < 12000; ++i) {
            const auto me = server->Http("GET", "/api/me", token).Json();
            if (me.is_object())
                for (const auto& v : me["versions"])
                    if (v["version"] == number && v["status"] != "building" && v["status"] != "validating") return v;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

    fs::path CBot() { return MakeUpload(dir, "cbot", {{"bot.c", ReadTextFile(fs::path(std::getenv("ARENA_SOURCE_DIR")) / "examples/c/bot.c")}}); }
};

} // namespace

TEST_F(ServerRun, AnUploadIsBuiltValidatedRankedAndPlaysTheLadder)
{
    const std::string token = server->AddEntrant("Alice");
    const std::string other = server->AddEntrant("Bob");
    const THttpAnswer put = server->Http("PUT", "/api/bot?language=c", token, CBot());
    ASSERT_EQ(put.Status, 202) << put.Body;
    EXPECT_EQ(put.Json()["status"], "building");
    // One upload a minute per entrant.
    const THttpAnswer again = server->Http("PUT", "/api/bot?language=c", token, CBot());
    EXPECT_EQ(again.Status, 429) << again.Body;
    EXPECT_NE(again.Body.find("one upload a minute: try again in "), std::string::npos) << again.Body;

    const auto v = Settled(token, 1);
    ASSERT_EQ(v["status"], "ranked") << v << server->Err();
    // On the public leaderboard with the house bots, ordered by mu - 3 sigma.
    nlohmann::json board;
    for (int i = 0; i < 12000; ++i) {
        board = server->Http("GET", "/api/leaderboard").Json()["leaderboard"];
        bool played = false;
        for (const auto& e : board) played |= e["name"] == "Alice" && e["series"] > 0;
        if (played) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::set<std::string> names;
    double last = 1e9;
    for (const auto& e : board) {
        names.insert(e["name"]);
        EXPECT_LE(e["conservative"].get<double>(), last);
        last = e["conservative"];
    }
    EXPECT_EQ(names, (std::set<std::string>{"Alice", "Zentrax", "biflak", "Bystry Vorn", "The Brambloq"}));
    // Its own series show its own seat only.
    const auto mine = server->Http("GET", "/api/me/series", token).Json()["series"];
    ASSERT_FALSE(mine.empty());
    for (const auto& s : mine) {
        EXPECT_EQ(s["own"]["seat"], s["seat"]) << s;
        EXPECT_EQ(s["own"]["name"], "Beanpicker (C)") << s;
        const auto replay = server->Http("GET", s["replay"].get<std::string>());
        EXPECT_EQ(replay.Status, 200);
        EXPECT_FALSE(replay.Body.empty());
        // Its own program's standard error, and nobody else's.
        EXPECT_EQ(server->Http("GET", s["log"].get<std::string>(), token).Status, 200);
        EXPECT_EQ(server->Http("GET", s["log"].get<std::string>(), other).Status, 404);
    }
}

// A challenge plays the entrant's newest version and its ranked one over the same seeds
// against the opponents it names; here they are one version, so nothing differs.
TEST_F(ServerRun, AChallengeComparesOverTheSameSeeds)
{
    const std::string token = server->AddEntrant("Alice");
    ASSERT_EQ(server->Http("PUT", "/api/bot?language=c", token, CBot()).Status, 202);
    ASSERT_EQ(Settled(token, 1)["status"], "ranked") << server->Err();
    const fs::path body = dir / "challenge.json";
    const struct {
        const char* Body;
        int Status;
        const char* Error;
    } refused[] = {
        {"not json", 400, "send {"},
        {R"({"opponents": []})", 400, "one to three"},
        {R"({"opponents": ["Nobody"]})", 400, "\"Nobody\" has no ranked version"},
        {R"({"opponents": ["Alice"]})", 400, "\"Alice\" has no ranked version"},
        {R"({"opponents": ["Zentrax"], "series": 1})", 400, "from 2 to 50"},
    };
    for (const auto& c : refused) {
        std::ofstream(body) << c.Body;
        const THttpAnswer answer = server->Http("POST", "/api/challenge", token, body);
        EXPECT_EQ(answer.Status, c.Status) << c.Body;
        EXPECT_NE(answer.Json()["error"].get<std::string>().find(c.Error), std::string::npos) << answer.Body;
    }
    std::ofstream(body) << R"({"opponents": ["Zentrax", "biflak"], "series": 2})";
    const THttpAnswer started = server->Http("POST", "/api/challenge", token, body);
    ASSERT_EQ(started.Status, 202) << started.Body;
    EXPECT_EQ(server->Http("POST", "/api/challenge", token, body).Status, 429);
    const std::string address = started.Json()["result"];
    EXPECT_EQ(server->Http("GET", address, server->AddEntrant("Bob")).Status, 404);
    nlohmann::json result;
    for (int i = 0; i < 12000; ++i) {
        result = server->Http("GET", address, token).Json();
        if (result["state"] == "done") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(result["state"], "done") << result;
    EXPECT_NE(result["report"].get<std::string>().find("identical in every series"), std::string::npos) << result["report"];
    EXPECT_EQ(result["compare"]["method"], "paired") << result;
}

TEST_F(ServerRun, BadUploadsAreRefusedWithTheirReason)
{
    const fs::path notGzip = dir / "plain.tar.gz";
    std::ofstream(notGzip) << "int main() {}\n";
    const struct {
        const char* Entrant;
        const char* Language;
        fs::path Upload;
        int Status;          // of the upload itself
        const char* Verdict; // the version's status later, or nothing when refused at once
        const char* Reason;
    } cases[] = {
        {"NoLanguage", "", CBot(), 400, nullptr, "say the language"},
        {"NotGzip", "c", notGzip, 400, nullptr, "gzip"},
        {"NoBotPy", "python3", MakeUpload(dir, "nopy", {{"main.py", "print('x')\n"}}), 400, nullptr, "bot.py"},
        {"BadC", "c", MakeUpload(dir, "badc", {{"bot.c", "int main( {\n"}}), 202, "rejected", ""},
        {"Mute", "python3", MakeUpload(dir, "mute", {{"bot.py", "import sys\nsys.exit(1)\n"}}), 202, "rejected",
         "never sent its name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entrant);
        const std::string token = server->AddEntrant(c.Entrant);
        const THttpAnswer put = server->Http("PUT", std::string("/api/bot") + (*c.Language ? std::string("?language=") + c.Language : ""), token, c.Upload);
        EXPECT_EQ(put.Status, c.Status) << put.Body;
        if (!c.Verdict) {
            EXPECT_NE(put.Json()["error"].get<std::string>().find(c.Reason), std::string::npos) << put.Body;
            EXPECT_TRUE(server->Http("GET", "/api/me", token).Json()["versions"].empty());
            continue;
        }
        const auto v = Settled(token, 1);
        EXPECT_EQ(v["status"], c.Verdict) << v;
        EXPECT_NE(v["reason"].get<std::string>().find(c.Reason), std::string::npos) << v;
        if (std::string(c.Entrant) == "BadC") {
            EXPECT_NE(v["build_log"].get<std::string>().find("error"), std::string::npos) << v;
        }
    }
}

TEST_F(ServerRun, ATokenOpensItsOwnEntrantOnly)
{
    const std::string alice = server->AddEntrant("Alice");
    const std::string bob = server->AddEntrant("Bob");
    server->Admin("revoke Bob");
    const std::string wrongSecret = alice.substr(0, alice.size() - 4) + "AAAA";
    for (const std::string& token : {std::string(), std::string("nonsense"), wrongSecret, bob, alice + "x"}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(server->Http("GET", "/api/me", token).Status, 401);
        EXPECT_EQ(server->Http("PUT", "/api/bot?language=c", token, CBot()).Status, 401);
    }
    const auto me = server->Http("GET", "/api/me", alice);
    EXPECT_EQ(me.Status, 200);
    EXPECT_EQ(me.Json()["name"], "Alice");
}

// A second server on the same data folder is refused at once, naming the one that runs,
// which plays on untouched.
TEST_F(ServerRun, ASecondServerOnTheSameDataIsRefusedAtOnce)
{
    fs::create_directories(dir / "second");
    fs::create_directory_symlink(server->Data(), dir / "second" / "data");
    TServerProcess second(dir / "second");
    EXPECT_FALSE(second.Start());
    EXPECT_NE(ReadTextFile(dir / "second" / "server.err").find("another arena-server (process "), std::string::npos)
        << ReadTextFile(dir / "second" / "server.err");
    EXPECT_EQ(server->Http("GET", "/api/leaderboard").Status, 200);
}

// Killed with SIGKILL while the ladder plays, the server loses no finished series and no
// rating, and plays again the series that were running.
TEST_F(ServerRun, KilledAtAnyMomentItLosesNothingFinished)
{
    std::set<std::string> done;
    for (int round = 0; round < 5; ++round) {
        // Let some series finish, at moments that fall differently each round.
        for (int i = 0; i < 2000; ++i) {
            const auto board = server->Http("GET", "/api/leaderboard").Json()["leaderboard"];
            if (!board.empty() && board[0]["series"].get<int>() >= 3 * (round + 1)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * round));
        server->Kill(9);
        const std::string exported = server->Admin("export '" + (dir / "export.json").string() + "'");
        const auto doc = nlohmann::json::parse(ReadTextFile(dir / "export.json"), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << exported;
        std::set<std::string> now;
        for (const auto& s : doc["series"])
            if (s["state"] == "done") now.insert(s["id"].dump() + s["result"].dump());
        for (const auto& s : done) EXPECT_EQ(now.count(s), 1u) << "lost: " << s;
        done = now;
        ASSERT_TRUE(server->Start()) << server->Err();
    }
    EXPECT_GE(done.size(), 15u);
}

// The organiser's finals: arena-league among the ranked versions until the top is known,
// its results kept in a folder of their own.
TEST_F(ServerRun, FinalsPlayTheRankedVersionsApartFromTheLadder)
{
    EXPECT_NE(server->Admin("finals").find("finals needs --top K"), std::string::npos);
    const std::string said = server->Admin("finals --top 2 --games 1 --jobs 2");
    EXPECT_NE(said.find("finals 1 among 4 ranked versions"), std::string::npos) << said;
    const auto doc = nlohmann::json::parse(ReadTextFile(server->Data() / "finals/1/finals.json"), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << said;
    std::set<std::string> names;
    for (const auto& row : doc["leaderboard"]) names.insert(row["name"]);
    EXPECT_EQ(names, (std::set<std::string>{"Zentrax", "biflak", "Bystry Vorn", "The Brambloq"}));
    EXPECT_FALSE(fs::is_empty(server->Data() / "finals/1/replays"));
}

// The site's pages as a visitor's browser shows them: one arena-server whose ladder plays
// the house bots, and headless Chromium loading each page from it. What the tests read is
// the document after the page's scripts ran (--dump-dom), so text the pages set from
// strangers' data is checked as the browser parsed it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "tests/common/TextFile.h"
#include "tests/server/ServerProcess.h"

namespace {

// The processes whose parent is parent, named arena-server: the server's is the test's
// child, the ladder's the server's.
std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& name)
{
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string stat = ReadTextFile(entry.path() / "stat");
        const auto open = stat.find(" ("), close = stat.rfind(") ");
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 2, close - open - 2) != name) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(stat.substr(0, open)));
    }
    return children;
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class Pages : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline std::unique_ptr<TServerProcess> server;
    static inline std::string organiserToken;

    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("arena-pages-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        server = std::make_unique<TServerProcess>(dir);
        if (!server->Start()) return;
        std::smatch m;
        const std::string out = ReadTextFile(dir / "server-1.out");
        if (std::regex_search(out, m, std::regex("organiser's token[^:]*: (arenaorg_[A-Za-z0-9_-]+)"))) organiserToken = m[1];
    }
    static void TearDownTestSuite()
    {
        server.reset();
        fs::remove_all(dir);
    }
    void SetUp() override
    {
        if (system("command -v chromium >/dev/null && command -v compare >/dev/null") != 0) GTEST_SKIP() << "chromium or compare is not installed";
        ASSERT_GT(server->Port(), 0) << server->Err();
    }

    // The document of the page at path once its scripts ran, in a fresh browser profile.
    static std::string Dom(const std::string& path)
    {
        const fs::path profile = dir / ("profile-" + std::to_string(++profiles_));
        const std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + path;
        return Shell("timeout 300 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking "
                     "--disable-component-update --disable-sync --user-data-dir='" + profile.string() +
                     "' --virtual-time-budget=30000 --dump-dom '" + url + "' 2>>'" + (dir / "chromium.txt").string() + "'");
    }

    // The first finished series (the ladder plays the house bots from the start).
    static nlohmann::json FirstSeries()
    {
        for (int i = 0; i < 12000; ++i) {
            const auto s = server->Http("GET", "/api/series/1").Json();
            if (s.is_object() && s.value("state", "") == "done") return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

    // The texts of the cells of class cls, in document order.
    static std::vector<std::string> Cells(const std::string& dom, const std::string& cls)
    {
        std::vector<std::string> texts;
        const std::regex cell("<td class=\"" + cls + "\"[^>]*>([^<]*)</td>");
        for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator(); ++it) texts.push_back((*it)[1]);
        return texts;
    }

private:
    static inline int profiles_ = 0;
};

} // namespace

TEST_F(Pages, TheLeaderboardShowsTheHouseBotsInRankOrderWithTheirSeparation)
{
    ASSERT_FALSE(FirstSeries().is_null()) << server->Err();
    // The ladder rates series all the time: it is stopped while the page loads, so the page
    // and the API show one state (the site reads the database without it).
    const auto servers = ChildrenNamed(getpid(), "arena-server");
    ASSERT_EQ(servers.size(), 1u);
    const auto keeper = ChildrenNamed(servers[0], "arena-keeper");
    ASSERT_EQ(keeper.size(), 1u);
    const auto ladder = ChildrenNamed(keeper[0], "arena-ladder");
    ASSERT_EQ(ladder.size(), 1u);
    kill(ladder[0], SIGSTOP);
    struct TGoOn {
        pid_t Pid;
        ~TGoOn() { kill(Pid, SIGCONT); }
    } goOn{ladder[0]};
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto before = server->Http("GET", "/api/leaderboard").Json()["leaderboard"];
        const std::string dom = Dom("/");
        const auto after = server->Http("GET", "/api/leaderboard").Json()["leaderboard"];
        if (before != after) continue;
        std::vector<std::string> names, marks;
        for (const auto& e : before) {
            names.push_back(e["name"]);
            marks.push_back(e["open_run"] == "" ? "" : "not separated");
        }
        ASSERT_EQ(names.size(), 4u) << before;
        EXPECT_EQ(Cells(dom, "name"), names) << dom;
        EXPECT_EQ(Cells(dom, "separation"), marks) << dom;
        EXPECT_GT(before[0]["series"].get<int>(), 0);
        EXPECT_FALSE(before[0]["mean_place"].is_null()) << before[0];
        return;
    }
    FAIL() << "the leaderboard never held still for one look";
}

TEST_F(Pages, TheEntrantPageShowsVersionsAndKeepsMarkupInABuildLogAsText)
{
    const std::string token = server->AddEntrant("Mallory");
    const std::string hostile = "<img src=x onerror=alert(1)> & \"q\" 'r'";
    const fs::path upload = MakeUpload(dir, "hostile", {{"bot.c", "#error " + hostile + "\nint main(void) { return 0; }\n"}});
    ASSERT_EQ(server->Http("PUT", "/api/bot?language=c", token, upload).Status, 202);
    nlohmann::json version;
    for (int i = 0; i < 12000 && version.is_null(); ++i) {
        const auto me = server->Http("GET", "/api/me", token).Json();
        for (const auto& v : me["versions"])
            if (v["status"] == "rejected") version = v;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(version.is_null()) << server->Err();
    ASSERT_NE(version.value("build_log", "").find(hostile), std::string::npos) << version;

    const std::string dom = Dom("/me.html#token=" + token);
    EXPECT_NE(dom.find("<h2 id=\"name\">Mallory</h2>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>rejected</td>"), std::string::npos) << dom;
    // The log as text: the browser escapes it when it writes the document out again, and
    // no element came of it.
    EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt; &amp; \"q\" 'r'"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<img"), std::string::npos) << dom;
    // The token left the address and is nowhere in the page.
    EXPECT_EQ(dom.find(token), std::string::npos);

    // Without a token the page shows nobody's entry.
    const std::string stranger = Dom("/me.html");
    EXPECT_EQ(stranger.find("Mallory"), std::string::npos);
}

TEST_F(Pages, TheSeriesPageDrawsTheNativeFrameAndHidesOtherSeatsFaults)
{
    const auto series = FirstSeries();
    ASSERT_FALSE(series.is_null()) << server->Err();
    for (const auto& seat : series["seats"]) {
        EXPECT_FALSE(seat.contains("faults")) << seat;
        EXPECT_TRUE(seat.contains("place")) << seat;
    }
    const auto index = server->Http("GET", "/api/series/1/viewer").Json();
    ASSERT_TRUE(index.is_object() && !index["games"].empty()) << index;
    const int game = index["games"][0]["number"], turns = index["games"][0]["turns"];
    const int turn = std::min(137, turns);

    const THttpAnswer replay = server->Http("GET", "/api/series/1/replay");
    ASSERT_EQ(replay.Status, 200);
    const fs::path arp = dir / "series-1.arp";
    WriteFile(arp, replay.Body);
    const fs::path frames = dir / "frames";
    fs::create_directories(frames);
    const std::string target = std::to_string(game) + ":" + std::to_string(turn);
    Shell("'" + (BuildDir() / "arena-replay").string() + "' '" + arp.string() + "' --frames " + target + " --out '" + frames.string() + "'");
    char name[64];
    std::snprintf(name, sizeof name, "game-%02d-turn-%03d.png", game, turn);
    ASSERT_TRUE(fs::exists(frames / name)) << name;

    const std::string dom = Dom("/series.html?id=1#game=" + std::to_string(game) + "&turn=" + std::to_string(turn) + "&dump=1");
    const std::string mark = "id=\"dump\">data:image/png;base64,";
    const auto start = dom.find(mark);
    ASSERT_NE(start, std::string::npos) << dom.substr(0, 4000);
    const auto end = dom.find('<', start + mark.size());
    WriteFile(dir / "page.b64", dom.substr(start + mark.size(), end - start - mark.size()));
    Shell("base64 -d '" + (dir / "page.b64").string() + "' > '" + (dir / "page.png").string() + "'");
    const std::string differ = Shell("compare -metric AE '" + (dir / "page.png").string() + "' '" + (frames / name).string() + "' null: 2>&1");
    EXPECT_EQ(differ, "0") << "pixels that differ from the native frame";
    EXPECT_NE(dom.find("game " + std::to_string(game) + " turn " + std::to_string(turn) + "/"), std::string::npos);
}

TEST_F(Pages, TheOrganiserPageAndRoutesRefuseWithoutTheOrganisersToken)
{
    ASSERT_FALSE(organiserToken.empty()) << ReadTextFile(dir / "server-1.out");
    const std::string entrant = server->AddEntrant("Eve");
    // A missing, an entrant's, a forged organiser's token: the same refusal, nothing done.
    for (const std::string& token : {std::string(), entrant, "arenaorg_0123456789abcdef_" + std::string(43, 'A')}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(server->Http("GET", "/api/organiser/entrants", token).Status, 401);
        EXPECT_EQ(server->Http("POST", "/api/organiser/freeze", token).Status, 401);
        EXPECT_EQ(server->Http("POST", "/api/organiser/revoke?name=Eve", token).Status, 401);
        if (token.rfind("arenaorg_", 0) == 0) continue; // the page shows any wrong token the same refusal
        const std::string dom = Dom(token.empty() ? "/organiser.html" : "/organiser.html#token=" + token);
        EXPECT_NE(dom.find("organiser's token is needed"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("Zentrax"), std::string::npos);
    }
    EXPECT_EQ(server->Http("GET", "/api/leaderboard").Json()["frozen"], false);
    EXPECT_EQ(server->Http("GET", "/api/me", entrant).Status, 200);

    // With it: the entrants listed, and the buttons' routes work.
    const std::string dom = Dom("/organiser.html#token=" + organiserToken);
    EXPECT_NE(dom.find("<td>Zentrax</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>Eve</td>"), std::string::npos) << dom;
    EXPECT_EQ(server->Http("POST", "/api/organiser/freeze", organiserToken).Json()["frozen"], true);
    EXPECT_EQ(server->Http("POST", "/api/organiser/unfreeze", organiserToken).Json()["frozen"], false);
    EXPECT_EQ(server->Http("POST", "/api/organiser/revoke?name=Eve", organiserToken).Status, 200);
    EXPECT_EQ(server->Http("GET", "/api/me", entrant).Status, 401);
}

TEST_F(Pages, ASeriesShowsAnEntrantItsOwnFaultsAndNobodyElse)
{
    // A bot that names itself and then answers nonsense: every turn is a bad one, but it
    // plays on, so it is ranked and its series carry its faults.
    const std::string faulty = server->AddEntrant("Sloppy");
    const std::string other = server->AddEntrant("Nosy");
    const fs::path upload = MakeUpload(dir, "sloppy", {{"bot.py", "import sys\nprint('Sloppy', flush=True)\n"
                                                                  "for line in sys.stdin:\n"
                                                                  "    if line.startswith('move'):\n"
                                                                  "        print('sideways', flush=True)\n"}});
    ASSERT_EQ(server->Http("PUT", "/api/bot?language=python3", faulty, upload).Status, 202);
    nlohmann::json mine;
    for (int i = 0; i < 12000 && mine.is_null(); ++i) {
        const auto list = server->Http("GET", "/api/me/series", faulty).Json();
        for (const auto& s : list["series"])
            if (!s["own"]["faults"].empty()) mine = s;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(mine.is_null()) << server->Http("GET", "/api/me", faulty).Body << server->Err();
    const std::string path = "/api/series/" + std::to_string(mine["series"].get<int>());
    const auto fault = mine["own"]["faults"][0];
    ASSERT_GT(fault["first_bad_game"].get<int>(), 0) << fault;

    const auto own = server->Http("GET", path, faulty).Json();
    int seen = 0;
    for (const auto& seat : own["seats"])
        if (seat.contains("faults")) {
            EXPECT_EQ(seat["name"], "Sloppy");
            EXPECT_EQ(seat["faults"][0], fault);
            ++seen;
        }
    EXPECT_EQ(seen, 1) << own;
    for (const std::string& token : {std::string(), other}) {
        const auto seats = server->Http("GET", path, token).Json()["seats"];
        ASSERT_EQ(seats.size(), 4u);
        for (const auto& seat : seats) EXPECT_FALSE(seat.contains("faults")) << seat;
    }
    EXPECT_EQ(server->Http("GET", path, faulty + "x").Status, 401);

    // The page links the fault to its game and turn; a stranger's page has no fault at all.
    const std::string page = "/series.html?id=" + std::to_string(mine["series"].get<int>());
    const std::string link = "href=\"series.html?id=" + std::to_string(mine["series"].get<int>()) + "#game=" +
                             std::to_string(fault["first_bad_game"].get<int>()) + "&amp;turn=" + std::to_string(fault["first_bad_turn"].get<int>()) + "\"";
    EXPECT_NE(Dom(page + "#token=" + faulty).find(link), std::string::npos) << link;
    EXPECT_EQ(Dom(page + "#token=" + other).find("first bad answer"), std::string::npos);
}

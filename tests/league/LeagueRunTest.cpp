// Runs the real arena-league as an organiser does: an entrants file, a shell, files out.
// Bad files, a league of known order, a killed run resumed, a hostile entrant, faulty
// programs with their replays, Ctrl-C.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/common/ProgramRun.h"
#include "tests/common/TextFile.h"
#include "tests/faults/ArenaProcess.h"

namespace {

using TRun = TProgramRun;

std::string Built(const std::string& path) { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/" + path; }

std::string Noisy(int share) { return Built("tests/noisy") + " " + std::to_string(share) + " " + Built("examples/beanpicker"); }

// Generous limits: a loaded machine must not turn into late answers, which would change a
// program's moves between runs that are compared.
const std::string Limits = " --move-ms 20000 --start-ms 60000";

class LeagueRun : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("arena-league-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // The command line of arena-league in the test folder, output into files.
    std::string Command(const std::string& args, const std::string& tag = "") const
    {
        return "cd '" + dir.string() + "' && exec '" + Built("arena-league") + "' " + args + " > out" + tag + ".txt 2> err" +
               tag + ".txt < /dev/null";
    }
    TRun League(const std::string& args, const std::string& tag = "")
    {
        return RunInFolder(dir, "exec '" + Built("arena-league") + "' " + args, tag);
    }
    nlohmann::json Json(const std::string& name) { return nlohmann::json::parse(ReadTextFile(dir / name)); }
};

const std::string BuiltIns = "Bram = @brambloq\nZen = @zentrax\nBif = @biflak\nVorn = @bystry-vorn\n";

// The names of the leaderboard, best first.
std::vector<std::string> Ranking(const nlohmann::json& doc)
{
    std::vector<std::string> names;
    for (const auto& row : doc["leaderboard"]) names.push_back(row["name"]);
    return names;
}

} // namespace

TEST_F(LeagueRun, BadEntrantsFilesExitTwoNamingFileAndLine)
{
    const struct {
        std::string Text, Err;
    } cases[] = {
        {BuiltIns + "Mine = @nosuchbot\n", "arena-league: bad.txt:5: no compiled bot @nosuchbot (the compiled bots: @biflak, @brambloq, "},
        {"# four\nBram = @brambloq\nZen = @zentrax\n\nBram = @biflak\nVorn = @pathbot\n",
         "arena-league: bad.txt:5: \"Bram\" is already an entrant (line 2)\n"},
        {BuiltIns + "Empty =   # nothing\n", "arena-league: bad.txt:5: \"Empty\" has an empty command\n"},
        {BuiltIns + "just a command\n", "arena-league: bad.txt:5: expected NAME = COMMAND or NAME = @BOT, not \"just a command\"\n"},
        {" = @zentrax\n" + BuiltIns, "arena-league: bad.txt:1: the entrant has no name (NAME = COMMAND)\n"},
        {"Bram = @brambloq\nZen = @zentrax\nBif = @biflak\n# one short\n", "arena-league: bad.txt:4: 3 entrants; a league needs at least 4\n"},
        {"", "arena-league: bad.txt:1: 0 entrants; a league needs at least 4\n"},
        {"Hunters = @gorvel2\n" + BuiltIns, "arena-league: bad.txt:1: no compiled bot @gorvel2 "},
        {"A = @zentrax\nB = @zentrax\nC = @zentrax\nD = @zentrax\nE = @biflak\n",
         "arena-league: bad.txt:5: no four entrants can share a series (entrants of one compiled bot never play together)\n"},
    };
    for (const auto& c : cases) {
        Write("bad.txt", c.Text);
        const TRun run = League("bad.txt --seed 1 --journal j.txt");
        EXPECT_EQ(run.Status, 2) << c.Text;
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(fs::exists(dir / "j.txt")) << "nothing runs, nothing is written: " << c.Text;
    }
    const TRun missing = League("nosuch.txt");
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Err, "arena-league: cannot read the entrants file nosuch.txt\n");
    const TRun help = League("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("Usage: arena-league ENTRANTS [OPTION]...\n", 0), 0u);
}

// A Slurm league that cannot run says so before the journal is made.
TEST_F(LeagueRun, SlurmIsRefusedBeforeAnythingIsWritten)
{
    Write("four.txt", BuiltIns);
    const struct {
        std::string Args, Path, Err;
    } cases[] = {
        {"--slurm", "", "arena-league: --slurm needs --journal FILE in a folder every node shares"},
        {"--partition p --journal j.txt", "", "arena-league: --partition goes with --slurm\n"},
        {"--slurm --journal j.txt", "/nonexistent", "arena-league: --slurm: sbatch cannot be run (is Slurm installed and on PATH?)\n"},
    };
    const std::string path = std::getenv("PATH");
    for (const auto& c : cases) {
        if (!c.Path.empty()) setenv("PATH", c.Path.c_str(), 1);
        const TRun run = League("four.txt --seed 1 " + c.Args);
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(run.Status, 2) << c.Args;
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << run.Err;
        EXPECT_FALSE(fs::exists(dir / "j.txt")) << c.Args;
    }
}

// A compiled bot and programs with 0, 50 and 100 % random moves: ranked in that order, the
// same command gives the same leaderboard, and the outputs say what they should.
// A compiled bot that fails its series is named in the failure lines by seat, game and turn
// (LeagueTestProgram.cpp).
TEST_F(LeagueRun, AFailingBotIsNamedWithItsGameAndTurn)
{
    Write("walkers.txt", "A = @walker-a\nB = @walker-b\nC = @walker-c\nFaulty = @faulty\n");
    const struct {
        const char* Kind;
        const char* Env;
        const char* Ending;
    } cases[] = {
        {"segv", "", "crashed with SIGSEGV \\(Segmentation fault\\)"},
        {"throw", "", "threw an exception: the walker tripped"},
        {"hang", "ARENA_MOVE_SECONDS=1", "hung \\(no answer within 1 s\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The first case keeps its replays; the others are told how to record the series.
        const bool kept = std::string(c.Kind) == "segv";
        const TRun run = RunInFolder(dir, std::string("env LEAGUE_TEST_FAULT='") + c.Kind + " 2 3' " + c.Env + " '" +
                                              Built("tests/league_test_program") + "' walkers.txt --seed 5 --rounds 1 --games 2 --jobs 2 --move-ms 900" +
                                              (kept ? " --replays reps" : ""));
        EXPECT_EQ(run.Status, 1) << run.Err;
        const std::regex line(std::string("Series 0 \\(seed 5\\) failed: seat [1-4] faulty ") + c.Ending + " in game 2, turn 3\n");
        EXPECT_TRUE(std::regex_search(run.Out, line)) << run.Out;
        if (kept) {
            const std::string show = "Series 0, to see it: arena-replay " + (dir / "reps/series-0-seed-5.arp").string() + " --game 2 --turn 2\n";
            EXPECT_NE(run.Out.find(show), std::string::npos) << run.Out;
            // The replay holds the game the bot failed in, up to the last whole turn.
            const TRun check = RunInFolder(dir, "exec '" + Built("arena-replay") + "' reps/series-0-seed-5.arp --check", "-check");
            EXPECT_NE(check.Out.find(", 1 games, cut short in game 2 after turn 2\n"), std::string::npos) << check.Out << check.Err;
        } else {
            const std::regex again("Series 0, to see it: arena-eval --games 2 --seed 5 --series 1( --seat [1-4]=@[a-z-]+){4} --move-ms 900 "
                                   "--replays arena-replays; arena-replay arena-replays/seed-5-[^ ]+\\.arp --game 2 --turn 2\n");
            EXPECT_TRUE(std::regex_search(run.Out, again)) << run.Out;
        }
    }
}

TEST_F(LeagueRun, AKnownOrderIsRankedInThatOrderAndRepeatsWithTheSeed)
{
    Write("known.txt", "# strongest first\nRandom = " + Noisy(100) + "\nZentrax = @zentrax\nHalf = " + Noisy(50) +
                           "\nPicker = " + Noisy(0) + "  # the C example\n");
    const std::string args = "known.txt --seed 5 --rounds 2 --games 5 --jobs 2" + Limits;
    const TRun run = League(args + " --json a.json --plot a.svg");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto doc = Json("a.json");
    EXPECT_EQ(Ranking(doc), (std::vector<std::string>{"Zentrax", "Picker", "Half", "Random"})) << run.Out;
    EXPECT_EQ(doc["series"], 8);
    for (const auto& row : doc["leaderboard"]) EXPECT_EQ(row["series"], 8);
    // Zentrax reads its rivals from the seats around seat 2, so it always sits there.
    for (const auto& series : doc["played"]) EXPECT_EQ(series["seats"][1], "Zentrax");
    EXPECT_EQ(run.Out.rfind("arena-league: 4 entrants, 8 series in 2 rounds, series of 5 games, seed 5 (--seed 5 plays it again), 2 workers\n"
                            "8 series rated.\n"
                            "rank  name",
                            0),
              0u)
        << run.Out;
    EXPECT_NE(run.Out.find("   1  Zentrax"), std::string::npos);
    EXPECT_NE(run.Out.find("The top four's final, live:\n  cd "), std::string::npos);
    EXPECT_NE(run.Out.find(" ARENA_SEAT_2=@zentrax ARENA_SEAT_"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find('\r'), std::string::npos); // no progress line off a terminal
    const std::string svg = ReadTextFile(dir / "a.svg");
    EXPECT_NE(svg.find("1. Zentrax</text>"), std::string::npos);
    EXPECT_NE(svg.find("4. Random</text>"), std::string::npos);

    const TRun again = League(args + " --json b.json");
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(Json("b.json")["leaderboard"], doc["leaderboard"]);
    EXPECT_EQ(Json("b.json")["played"], doc["played"]);

    // Adaptive until the best is separated: it stops by itself, with the same series on one
    // worker as on two.
    const std::string adaptive = "known.txt --seed 5 --until-confident 1 --max-series 60 --games 5" + Limits;
    const TRun one = League(adaptive + " --jobs 1 --json one.json");
    const TRun two = League(adaptive + " --jobs 2 --json two.json");
    ASSERT_EQ(one.Status, 0) << one.Err;
    ASSERT_EQ(two.Status, 0) << two.Err;
    const auto first = Json("one.json");
    EXPECT_TRUE(first["confident"]) << one.Out;
    EXPECT_LT(first["series"], 60);
    EXPECT_EQ(first["leaderboard"][0]["name"], "Zentrax");
    EXPECT_NE(one.Out.find(" series rated, the top 1 separated from the rest with 95 % confidence.\n"), std::string::npos) << one.Out;
    EXPECT_EQ(Json("two.json")["played"], first["played"]);
    EXPECT_EQ(Json("two.json")["leaderboard"], first["leaderboard"]);
}

// A run killed with SIGKILL while series run, and a record cut short as the kill can leave
// it: --resume plays only what is missing and reaches the leaderboard of a run that was
// never stopped.
TEST_F(LeagueRun, ResumeAfterSigkillReachesTheSameLeaderboard)
{
    Write("four.txt", BuiltIns);
    const std::string args = "four.txt --seed 11 --rounds 4 --games 3 --jobs 2 --journal j.txt";
    const TRun whole = League(args + " --json whole.json", "-whole");
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    fs::remove(dir / "j.txt");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", Command(args + " --json resumed.json", "-killed").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The event to wait for is the journal's fifth line: the header and four series.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    for (;;) {
        const std::string journal = ReadTextFile(dir / "j.txt");
        if (std::count(journal.begin(), journal.end(), '\n') >= 5) break;
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the journal did not grow";
        ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the league ended before it was killed";
        usleep(2000);
    }
    kill(pid, SIGKILL); // the shell exec'd arena-league: this is the league itself
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string journal = ReadTextFile(dir / "j.txt");
    const std::size_t lines = static_cast<std::size_t>(std::count(journal.begin(), journal.end(), '\n'));
    ASSERT_LT(lines, 17u) << "killed after the last series: nothing left to resume";
    // What a kill in the middle of a write leaves: the start of a record.
    std::ofstream(dir / "j.txt", std::ios::app) << "{\"series\":15,\"seed\":2";

    const TRun resumed = League(args + " --resume --json resumed.json", "-resumed");
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Err.find("arena-league: j.txt: the last record was cut short when the run stopped; it is dropped and its series played again\n"),
              std::string::npos)
        << resumed.Err;
    EXPECT_NE(resumed.Out.find("Resumed from j.txt: " + std::to_string(lines - 1) + " series already played\n"), std::string::npos)
        << resumed.Out;
    const auto a = Json("whole.json"), b = Json("resumed.json");
    EXPECT_EQ(b["leaderboard"], a["leaderboard"]);
    EXPECT_EQ(b["played"], a["played"]);
    journal = ReadTextFile(dir / "j.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 17); // the header and sixteen whole series
    EXPECT_EQ(journal.back(), '\n');

    // A journal is never overwritten by a new league, nor resumed by another one.
    const TRun fresh = League(args);
    EXPECT_EQ(fresh.Status, 2);
    EXPECT_EQ(fresh.Err, "arena-league: --journal: j.txt already holds a league (--resume continues it; or remove it)\n");
    const TRun other = League("four.txt --seed 12 --rounds 4 --games 3 --journal j.txt --resume");
    EXPECT_EQ(other.Status, 2);
    EXPECT_EQ(other.Err, "arena-league: --resume: the journal j.txt belongs to another league (other entrants, seed or settings)\n");
}

// A program that attacks everything it can reach plays in the league: every attack fails,
// and every series is the same as beside a harmless program that also answers 0 throughout.
TEST_F(LeagueRun, AHostileEntrantChangesNothingForTheOthers)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1); // whatever escapes comes back here
    const std::string args = " --seed 3 --rounds 1 --games 2 --jobs 2 --json ";
    Write("harmless.txt", BuiltIns + "Hostile = " + Built("tests/hostile") + " none\n");
    Write("hostile.txt", BuiltIns + "Hostile = " + Built("tests/hostile") + " all\n");
    const TRun harmless = League("harmless.txt" + args + "harmless.json" + Limits, "-harmless");
    const TRun hostile = League("hostile.txt" + args + "hostile.json" + Limits, "-hostile");
    ASSERT_EQ(harmless.Status, 0) << harmless.Err;
    ASSERT_EQ(hostile.Status, 0) << hostile.Err;
    EXPECT_EQ(hostile.Err.find("SUCCEEDED"), std::string::npos) << hostile.Err;
    for (const char* attack : {"fork", "memory", "ptrace", "environ", "sigstop", "others", "tiocsti", "log", "setsid"})
        EXPECT_NE(hostile.Err.find(std::string("hostile: ") + attack + ": blocked"), std::string::npos) << attack << "\n" << hostile.Err;
    auto a = Json("harmless.json"), b = Json("hostile.json");
    EXPECT_EQ(b["played"], a["played"]);
    EXPECT_EQ(b["played"].size(), 5u);
    for (auto* doc : {&a, &b})
        for (auto& row : (*doc)["leaderboard"]) row.erase("entrant"); // the command differs, nothing else may
    EXPECT_EQ(b["leaderboard"], a["leaderboard"]);
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
}

// A program that crashes in every series and one that never even sends its name: every series
// leaves its replay, named in its row of the JSON; the rows say each seat's bad turns and
// faults, and the lines under the leaderboard who went wrong, how often, and where first.
TEST_F(LeagueRun, FaultyProgramsAreReportedAndEverySeriesLeavesItsReplay)
{
    Write("faulty.txt", BuiltIns + "Crash = " + Built("tests/hostile") + " crash\nMute = /bin/false\n");
    const TRun run = League("faulty.txt --seed 7 --rounds 1 --games 2 --jobs 2 --replays reps --json f.json --plot-history h.svg" + Limits);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto doc = Json("f.json");
    ASSERT_EQ(doc["played"].size(), 6u);
    std::set<std::string> replays;
    for (const auto& row : doc["played"]) {
        const std::string file = row["replay"];
        EXPECT_EQ(file, "series-" + std::to_string(row["series"].get<int>()) + "-seed-" + std::to_string(row["seed"].get<std::uint64_t>()) + ".arp");
        EXPECT_TRUE(fs::is_regular_file(dir / "reps" / file)) << file;
        replays.insert(file);
        std::set<std::string> faulty;
        for (const auto& f : row["faults"]) {
            const std::string who = row["seats"][f["seat"].get<int>() - 1];
            faulty.insert(who);
            EXPECT_TRUE(f["ended"]) << f;
            if (who == "Crash") {
                EXPECT_EQ(f["end_game"], 2) << f;
                EXPECT_EQ(f["end_turn"], 5) << f;
                EXPECT_EQ(f["ending"].get<std::string>().rfind("SIGSEGV", 0), 0u) << f;
            } else {
                EXPECT_EQ(f["end_game"], 0) << f; // before the first game
                EXPECT_EQ(f["ending"], "exit status 1") << f;
            }
        }
        for (int s = 0; s < 4; ++s) {
            const std::string who = row["seats"][s];
            const bool program = who == "Crash" || who == "Mute";
            EXPECT_EQ(row["bad_turns"][s].is_number(), program) << row;
            EXPECT_EQ(faulty.count(who) == 1, program) << row;
        }
    }
    EXPECT_EQ(replays.size(), 6u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "reps"), fs::directory_iterator()), 6);
    static const std::regex crash("\nCrash: faults in 4 of 4 series, the program ended in 4; first: series [0-9] \\(seed [0-9]+\\), "
                                  "game 2, turn 5, the program ended: SIGSEGV[^\n]*\n");
    static const std::regex mute("\nMute \\(never sent its name\\): faults in 4 of 4 series, the program ended in 4; first: "
                                 "series [0-9] \\(seed [0-9]+\\), at its start, the program ended: exit status 1\n");
    EXPECT_TRUE(std::regex_search(run.Out, crash)) << run.Out;
    EXPECT_TRUE(std::regex_search(run.Out, mute)) << run.Out;
    for (const auto& row : doc["leaderboard"]) {
        if (row["name"] == "Mute") {
            EXPECT_EQ(row["sent_name"], "/bin/false");
        }
        if (row["name"] == "Crash") {
            EXPECT_EQ(row["faulty_series"], 4);
        }
    }
    const std::string history = ReadTextFile(dir / "h.svg");
    EXPECT_NE(history.find(". Crash</text>"), std::string::npos);
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n') > 6, true);

    // Resumed from its journal, the league reports the same faults and series.
    const std::string args = "faulty.txt --seed 7 --rounds 1 --games 2 --jobs 2 --journal j.txt" + Limits;
    ASSERT_EQ(League(args + " --json a.json").Status, 0);
    const TRun resumed = League(args + " --resume --json b.json", "-resumed");
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_EQ(Json("b.json")["played"], Json("a.json")["played"]);
    EXPECT_EQ(Json("b.json")["leaderboard"], Json("a.json")["leaderboard"]);
    EXPECT_TRUE(std::regex_search(resumed.Out, mute)) << resumed.Out;
}

// On a terminal: a progress line, and Ctrl-C stops the workers, prints the leaderboard of the
// series rated so far and exits with status 130.
TEST_F(LeagueRun, CtrlCOnATerminalShowsTheLeaderboardSoFar)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1); // orphaned workers would come back to the test
    Write("four.txt", BuiltIns);
    winsize size{};
    size.ws_col = 120;
    size.ws_row = 30;
    int master = -1;
    const std::string program = Built("arena-league");
    const std::string entrants = (dir / "four.txt").string();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), entrants.c_str(), "--rounds", "1000", "--games", "2", "--jobs", "2", "--seed", "1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string screen;
    bool interrupted = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        screen.append(buf, static_cast<std::size_t>(n));
        // Updates may pass over a count when series end together.
        int done = 0;
        static const std::regex progress("\rseries ([0-9]+)/4000");
        for (std::sregex_iterator it(screen.begin(), screen.end(), progress), end; it != end; ++it)
            done = std::max(done, std::stoi((*it)[1]));
        if (!interrupted && done >= 3) {
            const char ctrlC = 3;
            ASSERT_EQ(write(master, &ctrlC, 1), 1);
            interrupted = true;
        }
    }
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string tail = screen.substr(screen.size() > 3000 ? screen.size() - 3000 : 0);
    ASSERT_TRUE(interrupted) << tail;
    EXPECT_TRUE(WIFEXITED(status)) << tail;
    EXPECT_EQ(WEXITSTATUS(status), 130) << tail;
    EXPECT_NE(screen.find(" series/s, top 4: "), std::string::npos) << tail;
    EXPECT_NE(screen.find(" left\x1b[K"), std::string::npos) << tail;
    EXPECT_NE(screen.find("\r\x1b[KInterrupted: the leaderboard holds the series rated so far.\r\n"), std::string::npos) << tail;
    EXPECT_NE(screen.find("rank  name"), std::string::npos) << tail;
    EXPECT_NE(screen.find("   4  "), std::string::npos) << tail;
    EXPECT_EQ(Survivors(DescendantsOf(getpid())), std::vector<std::string>{});
}

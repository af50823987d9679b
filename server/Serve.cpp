/*
 * Starts the contest site: it reads the options, prepares and locks the data folder, opens the
 * database once, forks the ladder's keeper and then serves the web until stopped. The processes
 * form a chain, server to keeper to ladder, and SIGTERM is handed down it. Parent-death signals
 * cover a parent that ends without passing it on. The fork must come before the web server starts
 * its threads. With --slurm-task the program plays one job instead and returns early.
 */
#include "server/Serve.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "front/CommandLine.h"
#include "front/ExitStatus.h"
#include "front/OptionValues.h"
#include "ladder/Ladder.h"
#include "outside/Sandbox.h"
#include "server/Api.h"
#include "server/BuildStep.h"
#include "server/DataLock.h"
#include "server/House.h"
#include "store/Database.h"
#include "store/Tokens.h"
#include "system/ProgramFolder.h"
#include "system/SysCalls.h"
#include "web/Server.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "arena-server";

// The defaults here are repeated in the help texts of ServeMain, so change both together.
struct TServeOptions {
    std::string Data;
    std::string Listen = "127.0.0.1:8080";
    int Workers = 2;
    int Games = 10;
    bool NoSandbox = false;
    bool Slurm = false;
    std::string Partition;
    std::string SlurmTask; // a batch file: play one job of it as a Slurm task
};

// Seconds since the epoch; the ladder and the API are handed this same clock.
std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Set by signal handlers. After a fork each process has its own copy, so the keeper's handler does
// not change the ladder's flag; the ladder needs a signal of its own.
volatile std::sig_atomic_t LadderStop = 0;
// The process the keeper's handler passes SIGTERM to, or -1 while there is none. The handler must
// test it, because kill with -1 would signal every process it may reach.
volatile pid_t LadderPid = -1;

// The ladder's process: it ends when its keeper does, however the keeper ends.
[[noreturn]] void RunLadderProcess(const TServeOptions& o, const TLeagueHooks& hooks, pid_t keeper,
                                   const std::optional<TSlurmSetup>& slurm)
{
    // A forked child does not inherit this setting, so the keeper and the ladder each ask for it
    // themselves.
    Sys.ProcessControl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after the call above. If the keeper was gone
    // before it, the parent is already another process, and this test catches that.
    if (getppid() != keeper) _exit(0);
    Sys.ProcessControl(PR_SET_NAME, reinterpret_cast<unsigned long>("arena-ladder"));
    // Until here the keeper's handler is inherited. A SIGTERM in that gap still sets this
    // process's LadderStop, and LadderPid is -1 in the copy, so the request is kept and nothing
    // else is signalled.
    std::signal(SIGTERM, [](int) { LadderStop = 1; });
    TLadderSetup setup;
    setup.Data = o.Data;
    setup.Workers = o.Workers;
    setup.Games = o.Games;
    setup.Outside.Sandboxed = !o.NoSandbox;
    setup.Hooks = hooks;
    setup.Build = BuildUpload;
    setup.Slurm = slurm;
    setup.Now = Now;
    setup.Stopping = [] { return LadderStop != 0; };
    // Leaves without running the exit handlers copied from the server. The keeper reads this
    // status: 0 means finished, anything else means start again.
    _exit(RunLadder(setup));
}

// The ladder's keeper: a process without threads, so it may fork, that starts the ladder
// again whenever it dies of anything but being told to stop. The new ladder puts back the
// series the dead one was playing. It ends when the server does, however the server ends.
[[noreturn]] void RunLadderKeeper(const TServeOptions& o, const TLeagueHooks& hooks, pid_t server,
                                  const std::optional<TSlurmSetup>& slurm)
{
    Sys.ProcessControl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != server) _exit(0);
    Sys.ProcessControl(PR_SET_NAME, reinterpret_cast<unsigned long>("arena-keeper"));
    // Passes the stop on to the ladder. The flag is set first, so the loop does not start a new
    // ladder once the old one has ended.
    std::signal(SIGTERM, [](int) {
        LadderStop = 1;
        if (LadderPid > 0) kill(LadderPid, SIGTERM);
    });
    // Taken before the fork, so the ladder can compare its parent with it.
    const pid_t keeper = getpid();
    while (LadderStop == 0) {
        const pid_t ladder = Sys.Fork();
        if (ladder == 0) RunLadderProcess(o, hooks, keeper, slurm);
        // A failed fork may pass, so it is tried again after a second instead of giving up the
        // ladder.
        if (ladder < 0) {
            sleep(1);
            continue;
        }
        LadderPid = ladder;
        if (LadderStop != 0) kill(ladder, SIGTERM); // told to stop before the pid was known
        int status = 0;
        // An interrupted wait is taken up again, so the keeper goes on only once the ladder has
        // been collected.
        while (Sys.WaitPid(ladder, &status, 0) < 0 && errno == EINTR) {
        }
        // Once collected, the number may be given to another process, so the handler must no
        // longer signal it.
        LadderPid = -1;
        // A stop request ends the loop whatever the status. Otherwise exit status 0 ends it, while
        // exit status 3 or a segmentation fault leads to a restart.
        if (LadderStop != 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) break;
        std::fprintf(stderr, "arena-server: the ladder ended (%s); it starts again\n",
                     WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : ("exit status " + std::to_string(WEXITSTATUS(status))).c_str());
        sleep(1); // a ladder that cannot start is not started again at full speed
    }
    _exit(0);
}

} // namespace

int ServeMain(const std::vector<std::string>& args, const TLeagueHooks& hooks)
{
    TServeOptions o;
    TCommandLine line(Program, "--data DIR [OPTION]...",
                      "A contest site: entrants upload bots over HTTP, the server builds them in the sandbox,\n"
                      "validates them against the house bots and ranks them on a ladder that never stops.\n");
    line.Value("--data", "DIR", "the contest's folder: its database, uploads, builds and replays", [&](const std::string& v) -> std::optional<std::string> {
        o.Data = v;
        return std::nullopt;
    });
    line.Value("--listen", "HOST:PORT", "where the site answers (default 127.0.0.1:8080; port 0: any free port)",
               [&](const std::string& v) -> std::optional<std::string> {
                   o.Listen = v;
                   return std::nullopt;
               });
    line.Value("--workers", "N", "series played at once (default 2)", WholeNumber("--workers", 1, 256, o.Workers));
    line.Value("--games", "N", "games of a rated series (default 10)", WholeNumber("--games", 1, 74, o.Games));
    line.Flag("--slurm", "play series and builds as Slurm job arrays (DIR must be shared by every node)", [&] { o.Slurm = true; });
    line.Value("--partition", "P", "with --slurm: the partition (default: the cluster's)", [&](const std::string& v) -> std::optional<std::string> {
        o.Partition = v;
        return std::nullopt;
    });
    line.Value("--slurm-task", "BATCH", "(for Slurm's nodes) play one job of the batch file", [&](const std::string& v) -> std::optional<std::string> {
        o.SlurmTask = v;
        return std::nullopt;
    });
    line.Flag("--no-sandbox", "run builds and programs without a sandbox (never for strangers' uploads)", [&] { o.NoSandbox = true; });
    line.Closing("arena-server admin DIR COMMAND ... runs the organiser's commands (arena-server admin --help).\n");
    if (const auto refused = line.Parse(args)) return Report(Program, *refused);
    if (line.HelpAsked()) {
        fmt::print("{}", line.HelpText());
        return ExitDone;
    }
    if (o.Data.empty()) return Report(Program, line.Refusal("--data DIR is needed"));
    std::error_code error;
    fs::create_directories(o.Data, error);
    // Made absolute because the path is also handed to Slurm tasks, which are processes of their
    // own. Normalising keeps a final slash, so it is cut: "contest/" started from /srv becomes
    // "/srv/contest", and "/uploads" can be appended.
    o.Data = fs::absolute(o.Data).lexically_normal().string();
    if (!o.Data.empty() && o.Data.back() == '/') o.Data.pop_back();
    // Seat commands name the versions' folders: a plain path keeps them plain words.
    if (o.Data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._+-") != std::string::npos)
        return Report(Program, TError{"--data: the folder's path may hold only letters, digits and /._+-: " + o.Data});
    for (const char* sub : {"uploads", "versions", "replays", "seats"}) fs::create_directories(o.Data + "/" + sub, error);
    // A task branches off before the lock, the database and the web server, since it works beside
    // the server that queued it.
    if (!o.SlurmTask.empty()) {
        TOutsideConfig outside;
        outside.Sandboxed = !o.NoSandbox;
        const TLineUpPlay play{o.Games, outside, "", o.Data + "/replays", hooks.SeatBots, o.Data + "/logs"};
        return PlayLadderTask(o.Data, o.SlurmTask, play, hooks, BuildUpload);
    }
    // Strangers' uploads are built and run only in the sandbox.
    if (!o.NoSandbox) {
        std::string why;
        if (!SandboxWorks(why)) return Report(Program, TError{SandboxRemedy(why, "--no-sandbox"), ExitFailed});
    }
    std::string locked;
    // Locked before the database is opened, so a second server on the same folder stops here
    // without touching it.
    if (LockDataFolder(o.Data, locked) < 0) return Report(Program, TError{locked, ExitFailed});
    std::optional<std::string> organiserToken;
    try {
        // The database object lives only in this block, so the fork below does not copy it.
        TDatabase db = TDatabase::Open(o.Data);
        AddHouseEntrants(db, Now());
        organiserToken = EnsureOrganiserToken(db, Now());
    } catch (const std::exception& e) {
        return Report(Program, TError{std::string("cannot open the contest's database: ") + e.what(), ExitFailed});
    }
    // Only its hash is kept, so the first start is the one chance to see it.
    if (organiserToken) {
        fmt::print("arena-server: the organiser's token for /organiser.html (shown this once): {}\n", *organiserToken);
        // Flushed before the fork, so the child does not inherit a copy of unprinted text.
        std::fflush(stdout);
    }

    std::optional<TSlurmSetup> slurm;
    if (o.Slurm) {
        // The start of the command line for a task. A task is a new process that knows only these
        // words, so each option that matters to play, such as --games and --no-sandbox, has to be
        // repeated here.
        std::vector<std::string> task = {(ProgramFolder() / "arena-server").string(), "--data", o.Data, "--games", std::to_string(o.Games)};
        if (o.NoSandbox) task.push_back("--no-sandbox");
        slurm.emplace();
        // Prepared before the fork, so a failure can simply return with no child to end.
        if (const std::string why = PrepareLadderSlurm(o.Data, o.Partition, task, *slurm); !why.empty())
            return Report(Program, TError{"--slurm: " + why, ExitFailed});
    }
    // The ladder's keeper is forked before any thread starts.
    const pid_t server = getpid();
    const pid_t keeper = Sys.Fork();
    if (keeper < 0) return Report(Program, TError{"cannot start the ladder's process", ExitFailed});
    // Does not return, so only the server's own process reaches the web part.
    if (keeper == 0) RunLadderKeeper(o, hooks, server, slurm);

    TWebOptions web;
    web.Listen = o.Listen;
    web.Threads = 2;
    web.StopOnSignals = true;
    TApiSetup api;
    api.Data = o.Data;
    api.Pages = (ProgramFolder() / "pages").string();
    api.ReplayProgram = (ProgramFolder() / "arena-replay").string();
    api.Now = Now;
    api.Challenges = TChallengeSetup{o.Data, (ProgramFolder() / "arena-eval").string(), hooks.FixedSeat, o.Games};
    const auto router = MakeApi(api);
    TWebServer site(web, [&router](const TRequest& r) { return router->Handle(r); });
    std::string why;
    // The keeper is already running at this point, so a failed start, for example on a port in
    // use, has to stop it and wait for it before returning.
    if (!site.Start(why)) {
        kill(keeper, SIGTERM);
        waitpid(keeper, nullptr, 0);
        return Report(Program, TError{why, ExitFailed});
    }
    // The port comes from the running site, so that port 0 prints the one really chosen. Cutting
    // at the last colon keeps a host that has colons itself, as in "[::1]:8080".
    fmt::print("arena-server: the contest in {} answers on http://{}:{}/\n", o.Data, o.Listen.substr(0, o.Listen.rfind(':')), site.Port());
    std::fflush(stdout);
    site.Wait();
    // The keeper waits for the ladder before it exits, so waiting for the keeper means both have
    // ended when the server returns.
    kill(keeper, SIGTERM);
    waitpid(keeper, nullptr, 0);
    return ExitDone;
}

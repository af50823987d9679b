/*
 * Runs a built program as a real child process in a game folder of its own and watches it from
 * outside. Launch forks and starts it with its output going to files in that folder; the waiting
 * methods then poll for its end and keep the status in ended_ and exit_, since a status can be
 * collected only once. The test process adopts orphans of the program, which lets LeftBehind and
 * Survivors find processes that outlive it. Take the exit status with Wait before calling either
 * of these, because they collect any ended child. WholeGames judges a result log by its form.
 */
#include "tests/faults/ArenaProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <cctype>
#include <sstream>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

fs::path BuildDir()
{
    const char* b = std::getenv("ARENA_BUILD_DIR");
    return b != nullptr ? fs::path(b) : fs::path("..");
}

// Reaps children the test inherited as subreaper, so they do not linger as zombies.
void ReapOrphans(pid_t keep)
{
    for (;;) {
        int status;
        // Without WNOHANG this would block while a child still runs. The result is 0 when no child
        // has ended and -1 when there are no children; both end the loop. __WALL includes children
        // made by clone that do not report with SIGCHLD.
        pid_t p = waitpid(-1, &status, WNOHANG | __WALL);
        if (p <= 0) return;
        if (p == keep) return; // not expected: arena is collected by Wait
    }
}

bool Alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The name stands in parentheses and may itself hold spaces or ")", so the last ")" is the one
    // to count from. In "12 (a) b) S 1" the state "S" is two characters behind it. A zombie, state
    // Z, counts as dead.
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string Comm(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

pid_t ParentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t parent;
    rest >> state >> parent;
    return rest ? parent : -1;
}

} // namespace


fs::path MakeGameFolder(const std::string& name, bool copyPictures)
{
    // The process id keeps test processes that run at the same time apart. A folder left under the
    // same name is cleared first.
    const fs::path folder = fs::temp_directory_path() / ("arena-fault-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path game = BuildDir() / "game";
    // Copied pictures can be changed or removed by a test; through the link such a change would
    // reach the build's own files.
    if (copyPictures)
        fs::copy(game / "pcx", folder / "pcx", fs::copy_options::recursive);
    else
        fs::create_directory_symlink(game / "pcx", folder / "pcx");
    fs::create_directory_symlink(game / "music", folder / "music");
    return folder;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void TArenaProcess::Start(const fs::path& folder, const std::vector<std::string>& env)
{
    Launch(folder, env, "arena", nullptr);
}

// A failed ASSERT leaves only this function, not the calling test, which goes on unless it checks
// for the failure itself.
void TArenaProcess::StartOnTerminal(TPseudoTerminal& terminal, const fs::path& folder,
                                    const std::vector<std::string>& env, const std::string& program)
{
    ASSERT_TRUE(terminal.Ok());
    Launch(folder, env, program, &terminal);
}

void TArenaProcess::Launch(const fs::path& folder, const std::vector<std::string>& env, const std::string& name,
                           TPseudoTerminal* terminal)
{
    // From here on the object owns the folder: the destructor deletes it with its contents.
    folder_ = folder;
    // Makes this process the parent of descendants whose own parent has ended. Otherwise they
    // would pass to init or another reaper, and LeftBehind could not see them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Taken before the fork, so that LeftBehind can tell children the test already had from those
    // that came with this run.
    ownChildren_ = DescendantsOf(getpid());
    int fds[2] = {-1, -1};
    if (terminal == nullptr) {
        ASSERT_EQ(pipe(fds), 0);
    }
    // The inherited environment with the run's own settings in place of any of the same name.
    std::vector<std::string> settings{"ARENA_DISPLAY=headless", "ARENA_CLOCK=virtual"};
    settings.insert(settings.end(), env.begin(), env.end());
    auto nameOf = [](const std::string& v) { return v.substr(0, v.find('=')); };
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const auto& v : settings) replaced = replaced || nameOf(v) == nameOf(*e);
        if (!replaced) vars.emplace_back(*e);
    }
    vars.insert(vars.end(), settings.begin(), settings.end());
    // These pointers lead into the strings of vars, so vars must not change until execve has used
    // them. The closing null marks the end of the list.
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string program = (BuildDir() / name).string();

    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
        if (terminal != nullptr) {
            terminal->BecomeControllingTerminal();
        } else {
            dup2(fds[0], STDIN_FILENO);
            close(fds[0]);
            // The child must not keep the writing end: while it held one itself, it would never
            // see the end of its input after the test closes keys_.
            close(fds[1]);
        }
        // A crash leaves no core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // _exit ends the child without running the exit handlers or flushing the buffers copied
        // from the test process. Status 126 tells that the folder could not be entered, 127 that
        // the program could not be started.
        if (chdir(folder.c_str()) != 0) _exit(126);
        int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
        // Runs last before the program starts, with folder and streams already in place. Process
        // settings such as resource limits carry over into the program.
        if (InChild) InChild();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    // With a terminal there is no pipe, so keys_ is not set here and Key has nothing to write to.
    if (terminal != nullptr) return;
    close(fds[0]);
    keys_ = fds[1];
    // A closed pipe must not kill the test when arena has gone.
    signal(SIGPIPE, SIG_IGN);
}

TArenaProcess::~TArenaProcess()
{
    // Once the status is collected the system may give the id to another process, so an ended
    // child must not be signalled again.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (keys_ >= 0) close(keys_);
    ReapOrphans(-1);
    if (!folder_.empty()) {
        // With an error code remove_all reports failures without throwing a filesystem error out
        // of the destructor. It deletes links themselves, not the build folders they lead to.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

bool TArenaProcess::WaitForLog(const std::string& text, std::chrono::seconds limit)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return false;
    // The watch is in place before the log is first read. A write between that reading and the
    // poll is queued and wakes the poll at once.
    inotify_add_watch(watch, folder_.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE);
    const auto end = Clock::now() + limit;
    bool found = false;
    for (;;) {
        if (Log().find(text) != std::string::npos) {
            found = true;
            break;
        }
        int status;
        if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // The first value tells whether the process exited by itself, the second is its exit
            // code or else the signal: exit code 3 gives {true, 3}, SIGKILL gives {false, 9}.
            exit_ = {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
        }
        if (ended_ || Clock::now() > end) break;
        // Woken by the next change of the folder; the short limit only lets an ended
        // process be noticed.
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char events[4096];
            // Takes the queued events away, as poll would otherwise return at once in each round.
            // Their content does not matter, because the log is read anew anyway.
            [[maybe_unused]] auto n = read(watch, events, sizeof events);
        }
    }
    close(watch);
    // Looks once more, since the program may have written the text after the last reading and
    // before its end was noticed.
    return found || Log().find(text) != std::string::npos;
}

void TArenaProcess::Signal(int signal) { kill(pid_, signal); }

// Asking also collects the status when the process has ended, and keeps it for a later Wait.
bool TArenaProcess::Running()
{
    int status;
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        exit_ = {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
    }
    return !ended_;
}

// A failed write is ignored: the program may end between two keys.
void TArenaProcess::Key(char key) { [[maybe_unused]] auto n = write(keys_, &key, 1); }

TExit TArenaProcess::Wait(std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    // Skipped when another method has already collected the status. After a timeout the test is
    // marked as failed and exit_ comes back as it was.
    while (!ended_) {
        int status;
        pid_t p = waitpid(pid_, &status, WNOHANG);
        if (p == pid_) {
            ended_ = true;
            exit_ = {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
            break;
        }
        if (Clock::now() > end) {
            ADD_FAILURE() << "arena did not end in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a real process: real time
    }
    return exit_;
}

TExit TArenaProcess::KeysUntilExit(char key, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!ended_ && Clock::now() < end) {
        Key(key);
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            exit_ = {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a real process: real time
    }
    // Returns at once if the end was seen. Otherwise the program gets one more second without
    // keys, and Wait reports the failure.
    return Wait(std::chrono::seconds(1));
}


std::set<pid_t> DescendantsOf(pid_t root)
{
    std::set<pid_t> found{root};
    // Goes through /proc until a pass adds nothing. One pass is not enough when a child is listed
    // before its parent: if 50 is a child of 90 and 90 of the root, the first pass may add only 90
    // and the second adds 50.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = std::stoi(name);
            if (found.count(pid) == 0 && found.count(ParentOf(pid)) != 0 && Alive(pid)) {
                found.insert(pid);
                grew = true;
            }
        }
    }
    // The root was in the set only to start the search.
    found.erase(root);
    return found;
}

std::set<pid_t> TArenaProcess::Descendants() const { return DescendantsOf(pid_); }

std::set<pid_t> TArenaProcess::LeftBehind() const
{
    ReapOrphans(-1);
    std::set<pid_t> left;
    // Direct children of the test that are neither the program nor older than the run can only be
    // adopted orphans or children started since Launch.
    for (pid_t p : DescendantsOf(getpid()))
        if (p != pid_ && ownChildren_.count(p) == 0 && ParentOf(p) == getpid()) left.insert(p);
    // Whatever hangs below them counts too.
    std::set<pid_t> all = left;
    for (pid_t p : left)
        for (pid_t q : DescendantsOf(p)) all.insert(q);
    return all;
}

std::set<std::string> Names(const std::set<pid_t>& pids)
{
    std::set<std::string> names;
    for (pid_t p : pids) names.insert(Comm(p));
    return names;
}

std::vector<std::string> Survivors(const std::set<pid_t>& pids, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    std::vector<std::string> alive;
    // Checks at least once, even with a limit of 0. The result comes from the last check, as name
    // and id, such as "arena[123]".
    do {
        ReapOrphans(-1);
        alive.clear();
        for (pid_t p : pids)
            if (Alive(p)) alive.push_back(Comm(p) + "[" + std::to_string(p) + "]");
        if (alive.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // real processes: real time
    } while (Clock::now() < end);
    return alive;
}

namespace {

// Whether text is " " followed by " <integer>" any number of times.
bool PointsLine(const std::string& text)
{
    // "  10 -5" passes: one leading space, then " 10" and " -5". "  10 -" fails, as no digit
    // follows the sign, and a single space passes as a line without points.
    if (text.empty() || text[0] != ' ') return false;
    std::size_t i = 1;
    while (i < text.size()) {
        if (text[i++] != ' ') return false;
        if (i < text.size() && text[i] == '-') ++i;
        const std::size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == digits) return false;
    }
    return true;
}

} // namespace

// Returns the number of complete games, or -1 if the log departs from the expected form anywhere.
// A log that stops after a whole game is valid; final, which may be null, tells whether the
// closing results are there too.
int WholeGames(const std::string& log, bool* final)
{
    if (final != nullptr) *final = false;
    if (log.empty() || log.back() != '\n') return -1; // a cut line
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string dashes(62, '-');
    std::size_t i = 0;
    if (lines.size() < 3 || lines[0] != dashes || lines[1] != " Turnex: Registered players:") return -1;
    for (i = 2; i < lines.size() && lines[i].rfind("   ", 0) == 0; ++i) {
    }
    if (i >= lines.size() || lines[i] != dashes) return -1;
    ++i;
    int games = 0;
    // Games must be numbered 1, 2, 3 without gaps, and both lines of a game must be present. A log
    // ending right after "Game 3" stops the loop there, and the check for "Final results:" then
    // gives -1.
    while (i + 1 < lines.size() && lines[i] == "Game " + std::to_string(games + 1) && PointsLine(lines[i + 1])) {
        ++games;
        i += 2;
    }
    if (i == lines.size()) return games;
    if (lines[i] != "Final results:") return -1;
    for (++i; i < lines.size() && lines[i].rfind("  Player ", 0) == 0 && lines[i].size() > 7 &&
              lines[i].compare(lines[i].size() - 7, 7, " points") == 0;
         ++i) {
    }
    // The results must end with exactly one empty line and nothing behind it.
    if (i + 1 != lines.size() || !lines[i].empty()) return -1;
    if (final != nullptr) *final = true;
    return games;
}

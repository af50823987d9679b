#pragma once
// The real arena program as a child of the test, in a folder of its own: headless, on the
// virtual clock, keys through a pipe on its standard input (or a pseudo-terminal), output in
// files. The test
// process is a child subreaper, so whatever arena leaves behind comes back to it and can
// be found and collected.
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <sys/types.h>

#include "tests/faults/PseudoTerminal.h"

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder with the game files reachable as
// pcx/ and music/ (linked, or copied when the test changes them).
fs::path MakeGameFolder(const std::string& name, bool copyPictures = false);

std::string ReadFile(const fs::path& file);

struct TExit {
    bool Exited = false; // ended through exit
    int Status = -1;     // exit status, or the signal that ended it
};

class TArenaProcess {
public:
    // Starts build/arena in folder with extra environment assignments ("NAME=value").
    void Start(const fs::path& folder, const std::vector<std::string>& env = {});
    // The same with the program in the foreground of terminal, as its session leader, keys
    // coming from the terminal; program is a file name in the build folder.
    void StartOnTerminal(TPseudoTerminal& terminal, const fs::path& folder, const std::vector<std::string>& env = {},
                         const std::string& program = "arena");
    ~TArenaProcess();

    // Runs in the child right before the program starts (limits, closed descriptors).
    std::function<void()> InChild;

    pid_t Pid() const { return pid_; }
    // Blocks until folder/turnex.log contains text or the process ends; false if it never
    // does within the limit. Woken by the log's changes (inotify), never by a fixed sleep.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120));
    void Signal(int signal);
    // False once the program has ended (its exit is then kept for Wait).
    bool Running();
    // Writes one key on the program's standard input.
    void Key(char key);
    // Writes keys until the program ends (each pause of the show may eat the waiting ones).
    TExit KeysUntilExit(char key, std::chrono::seconds limit = std::chrono::seconds(120));
    TExit Wait(std::chrono::seconds limit = std::chrono::seconds(120));

    // Processes below arena now: its children and theirs (the music feeder and decoder).
    std::set<pid_t> Descendants() const;
    // Processes that the test inherited as subreaper since Start (arena's orphans) and
    // everything below them; what the test had started itself (a sound server) is not counted.
    std::set<pid_t> LeftBehind() const;
    std::string Out() const { return ReadFile(folder_ / "out.txt"); }
    std::string Err() const { return ReadFile(folder_ / "err.txt"); }
    std::string Log() const { return ReadFile(folder_ / "turnex.log"); }

private:
    void Launch(const fs::path& folder, const std::vector<std::string>& env, const std::string& program,
                TPseudoTerminal* terminal);

    fs::path folder_;
    pid_t pid_ = -1;
    int keys_ = -1;
    bool ended_ = false;
    std::set<pid_t> ownChildren_;
    TExit exit_;
};

// Processes below the process root (itself excluded) now.
std::set<pid_t> DescendantsOf(pid_t root);
// Program names ("comm") of the processes.
std::set<std::string> Names(const std::set<pid_t>& pids);

// Program names ("comm") of those pids still alive (zombies left to the test are collected
// first), after giving them until the limit to end.
std::vector<std::string> Survivors(const std::set<pid_t>& pids, std::chrono::seconds limit = std::chrono::seconds(10));

// Log blocks: the header followed by "Game 1" .. "Game n" entries, each whole; n, or -1 when
// the text is anything else (a cut line, a gap, a repeated header). final: whether the
// final results block follows the last entry, whole.
int WholeGames(const std::string& log, bool* final = nullptr);

#include "outside/Sandbox.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "outside/HiddenPaths.h"
#include "outside/Process.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Isolation(const TProcessLimits& limits)
{
    return {BubblewrapPath, "--unshare-all", "--cap-drop", "ALL", "--die-with-parent", "--new-session",
            "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
            "--size", std::to_string(limits.TmpSize), "--tmpfs", "/tmp", "--tmpfs", "/run"};
}

} // namespace

std::vector<std::string> SandboxArguments(const std::string& folder, const TProcessLimits& limits,
                                          const std::string& shellCommand)
{
    std::vector<std::string> args = Isolation(limits);
    for (const auto& path : HiddenPathsNamed(shellCommand, SeatInitPath())) args.insert(args.end(), {"--ro-bind", path, path});
    // Last: the seat's own folder stays writable also inside a folder shown read-only.
    args.insert(args.end(), {"--bind", folder, folder, "--chdir", folder, "--", SeatInitPath(),
                             std::to_string(limits.Processes), shellCommand});
    return args;
}

bool SandboxWorks(std::string& why)
{
    const std::string init = SeatInitPath();
    if (access(init.c_str(), X_OK) != 0) {
        why = init + " is missing";
        return false;
    }
    if (access(BubblewrapPath, X_OK) != 0) {
        why = std::string(BubblewrapPath) + " is missing";
        return false;
    }
    std::vector<std::string> args = Isolation(TProcessLimits{});
    args.insert(args.end(), {"--", "/bin/true"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
        why = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    std::string text;
    char chunk[512];
    for (ssize_t n; spawned == 0 && (n = read(errors[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(errors[0]);
    int status = 0;
    if (spawned == 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (const auto cut = text.find('\n'); cut != std::string::npos) text.resize(cut);
    why = text.empty() ? std::string(BubblewrapPath) + " failed" : text;
    return false;
}

std::string SandboxRemedy(const std::string& why, const char* offSetting)
{
    return "cannot make a sandbox for seat programs (" + why +
           "): install bubblewrap (apt-get install bubblewrap) on a system that allows user namespaces, "
           "or run the programs without a sandbox with " + offSetting;
}

std::string SeatInitPath()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = self.parent_path() / "arena-seat-init";
        if (access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return ARENA_SEAT_INIT;
}

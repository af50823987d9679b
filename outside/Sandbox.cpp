#include "outside/Sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "outside/HiddenPaths.h"
#include "outside/Process.h"
#include "system/SysCalls.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// What a program of any language needs from the system: the rest of /etc (passwords,
// keys, the organiser's settings) stays out of sight.
const char* const SystemFolders[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};
const char* const EtcFiles[] = {"ld.so.cache", "ld.so.conf", "ld.so.conf.d", "localtime", "alternatives",
                                "nsswitch.conf", "host.conf", "mime.types", "os-release", "debian_version"};

void Add(std::vector<std::string>& args, std::initializer_list<std::string> more) { args.insert(args.end(), more); }

// bwrap makes the folders above a mount point for root's eyes only (0700): the seat's user
// must pass through them to its folder and its program files.
void Parents(std::vector<std::string>& args, const std::string& path)
{
    static const std::set<std::string> made = {"/", "/tmp", "/run", "/dev", "/dev/shm", "/proc", "/etc", "/usr"};
    fs::path above;
    const fs::path target = fs::path(path).lexically_normal();
    for (auto part = target.begin(); part != target.end(); ++part) {
        above /= *part;
        if (std::next(part) == target.end()) break;
        if (made.count(above.string()) == 0) Add(args, {"--perms", "0755", "--dir", above.string()});
    }
}

std::vector<std::string> Isolation(const TProcessLimits& limits, const std::string& folder)
{
    std::vector<std::string> args = {BubblewrapPath, "--unshare-pid", "--unshare-net", "--unshare-ipc",
                                     "--unshare-uts", "--unshare-cgroup-try", "--die-with-parent", "--new-session",
                                     "--cap-drop", "ALL"};
    // Root makes the namespaces as itself (a user namespace would map the program to root of
    // the machine); arena-seat-init then gives up root for the seat's user, with these two
    // capabilities only. Any other user needs a user namespace to make the rest.
    if (Sys.EffectiveUser() == 0) Add(args, {"--cap-add", "CAP_SETUID", "--cap-add", "CAP_SETGID"});
    else Add(args, {"--unshare-user"});
    for (const char* path : SystemFolders) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status)) Add(args, {"--symlink", fs::read_symlink(path, error).string(), path});
        else if (fs::is_directory(status)) Add(args, {"--ro-bind", path, path});
    }
    Add(args, {"--dir", "/etc"});
    for (const char* name : EtcFiles) Add(args, {"--ro-bind-try", std::string("/etc/") + name, std::string("/etc/") + name});
    const std::string size = std::to_string(limits.Writable);
    // /proc is read-only: kernel settings of the machine, and those a namespace of its own
    // would let it change, stay as they are.
    Add(args, {"--proc", "/proc", "--remount-ro", "/proc", "--dev", "/dev", "--perms", "1777", "--size", size, "--tmpfs", "/tmp", "--perms", "1777",
               "--size", size, "--tmpfs", "/dev/shm", "--perms", "1777", "--size", size, "--tmpfs", "/run", "--remount-ro",
               "/dev"});
    if (!folder.empty()) Parents(args, folder);
    if (!folder.empty()) Add(args, {"--perms", "0777", "--size", size, "--tmpfs", folder, "--chdir", folder});
    return args;
}

bool Named(const std::string& list, const std::string& name)
{
    std::istringstream words(list);
    for (std::string word; words >> word;)
        if (word == name) return true;
    return false;
}

} // namespace

TSeatUser SeatUser()
{
    if (Sys.EffectiveUser() != 0) return {};
    TSeatUser user{65534, 65534};
    if (const passwd* p = getpwnam("nobody")) user.Uid = p->pw_uid;
    if (const group* g = getgrnam("nogroup")) user.Gid = g->gr_gid;
    if (user.Uid == 0) user.Uid = 65534;
    if (user.Gid == 0) user.Gid = 65534;
    return user;
}

std::vector<std::string> SandboxArguments(const std::string& folder, const TProcessLimits& limits,
                                          const std::string& shellCommand, bool grouped)
{
    std::vector<std::string> args = Isolation(limits, folder);
    for (const auto& path : HiddenPathsNamed(shellCommand, SeatInitPath(), folder)) {
        Parents(args, path);
        Add(args, {"--ro-bind", path, path});
    }
    const TSeatUser user = SeatUser();
    // Run as the seat's user, the per-user process count would be shared by every seat:
    // the control group counts each seat's own instead.
    const long processes = grouped && user.Uid >= 0 ? 0 : limits.Processes;
    Add(args, {"--", SeatInitPath(), std::to_string(processes), std::to_string(user.Uid), std::to_string(user.Gid),
               shellCommand});
    return args;
}

std::vector<std::string> SandboxEnvironment(const std::string& folder)
{
    std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + folder};
    const char* named = std::getenv("ARENA_SEAT_ENV");
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "LANG" || name == "LC_ALL" || (named != nullptr && Named(named, name) && name != "PATH" && name != "HOME"))
            env.push_back(entry);
#ifdef __SANITIZE_ADDRESS__
        // A sanitizer build's programs report as the rest of the build does.
        if (name == "ASAN_OPTIONS" || name == "UBSAN_OPTIONS") env.push_back(entry);
#endif
    }
    return env;
}

bool SandboxWorks(std::string& why)
{
    const std::string init = SeatInitPath();
    if (Sys.Access(init.c_str(), X_OK) != 0) {
        why = init + " is missing";
        return false;
    }
    if (Sys.Access(BubblewrapPath, X_OK) != 0) {
        why = std::string(BubblewrapPath) + " is missing";
        return false;
    }
    std::vector<std::string> args = Isolation(TProcessLimits{}, "");
    args.insert(args.end(), {"--", "/bin/true"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errors[2];
    if (Sys.Pipe2(errors, O_CLOEXEC) != 0) {
        why = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = Sys.Spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Sys.Close(errors[1]);
    std::string text;
    char chunk[512];
    for (ssize_t n; spawned == 0 && (n = Sys.Read(errors[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    Sys.Close(errors[0]);
    int status = 0;
    if (spawned == 0)
        while (Sys.WaitPid(pid, &status, 0) < 0 && errno == EINTR) {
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
        if (Sys.Access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return ARENA_SEAT_INIT;
}

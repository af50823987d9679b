/*
 * Fills the table of system calls with thin forwards to the real ones. Simple entries are lambdas
 * without captures, which convert to the plain function pointers the table holds; those that take
 * several steps are functions of their own. Sys starts as a copy of RealSysCalls, so whatever is
 * replaced in Sys can be restored by assigning the constant table again. Interrupted calls are not
 * retried here: a caller that wants that loops on EINTR itself, as AppendToFile does.
 */
#include "system/SysCalls.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int RealExecl(const char* path, const char* arg0, const char* arg1, const char* arg2)
{
    // execl reads its arguments up to the first null, so with arg1 null a set arg2 is never seen.
    return execl(path, arg0, arg1, arg2, static_cast<char*>(nullptr));
}

int RealSignal(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    // With an empty mask, only the handled signal itself is additionally blocked while the handler
    // runs; a different signal can still interrupt it.
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND is not among the flags, so the handler stays installed after its first signal.
    action.sa_flags = signal == SIGCHLD ? SA_NOCLDSTOP : 0;
    return sigaction(signal, &action, nullptr);
}

int RealBlockSignal(int signal, bool block)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // The set holds this one signal and is added to or taken from the mask, so the state of the
    // others stays. A signal that arrives while blocked is kept pending and delivered after
    // unblocking.
    return sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

int RealFileSize(int fd, off_t* size)
{
    struct stat s {};
    // On failure *size keeps its old value and errno is that of fstat.
    if (fstat(fd, &s) != 0) return -1;
    *size = s.st_size;
    return 0;
}

// The clock's starting point is arbitrary, so only the difference of two readings means anything;
// setting the system's date does not make it jump.
double RealMonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // 12 s and 250000000 ns give 12.25.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

// The entries must keep the order of the fields in TSysCalls, as designated initialisers require.
// A field left out would be a null pointer and crash at its first call.
const TSysCalls RealSysCalls = {
    .Fork = [] { return fork(); },
    .Execl = RealExecl,
    .Execv = [](const char* path, char* const argv[]) { return execv(path, argv); },
    .Execvp = [](const char* file, char* const argv[]) { return execvp(file, argv); },
    .Execve = [](const char* path, char* const argv[], char* const env[]) { return execve(path, argv, env); },
    .Spawn = [](pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const env[]) {
        // Unlike its neighbours, posix_spawn returns the error number itself, not -1 with errno
        // set.
        return posix_spawn(pid, path, actions, attributes, argv, env);
    },
    .Kill = [](pid_t pid, int signal) { return kill(pid, signal); },
    .WaitPid = [](pid_t pid, int* status, int options) { return waitpid(pid, status, options); },
    .SetProcessGroup = [](pid_t pid, pid_t group) { return setpgid(pid, group); },
    .GetProcessGroup = [] { return getpgrp(); },
    .GetPid = [] { return getpid(); },
    .GetParentPid = [] { return getppid(); },
    .EffectiveUser = [] { return geteuid(); },
    .ProcessControl = [](int option, unsigned long argument) { return prctl(option, argument, 0UL, 0UL, 0UL); },
    .SetLimit = [](int resource, const rlimit* limit) { return setrlimit(resource, limit); },
    .Signal = RealSignal,
    .BlockSignal = RealBlockSignal,
    .SignalMask = [](int how, const sigset_t* set, sigset_t* old) { return sigprocmask(how, set, old); },
    .Pipe = [](int fds[2]) { return pipe(fds); },
    .Pipe2 = [](int fds[2], int flags) { return pipe2(fds, flags); },
    .SocketPair = [](int domain, int type, int protocol, int fds[2]) { return socketpair(domain, type, protocol, fds); },
    .Dup = [](int fd) { return dup(fd); },
    .Dup2 = [](int from, int to) { return dup2(from, to); },
    .Fcntl = [](int fd, int command, int argument) { return fcntl(fd, command, argument); },
    .Close = [](int fd) { return close(fd); },
    .CloseRange = [](unsigned first, unsigned last, int flags) { return close_range(first, last, flags); },
    .Read = [](int fd, void* buffer, size_t count) { return read(fd, buffer, count); },
    .Write = [](int fd, const void* buffer, size_t count) { return write(fd, buffer, count); },
    .Send = [](int fd, const void* buffer, size_t count, int flags) { return send(fd, buffer, count, flags); },
    .Shutdown = [](int fd, int how) { return shutdown(fd, how); },
    .Select = [](int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout) {
        // select overwrites the sets, and on Linux the timeout too, so a caller that loops must
        // fill them in again before each call.
        return select(count, readable, writable, failed, timeout);
    },
    .Poll = [](pollfd* fds, nfds_t count, int timeoutMs) { return poll(fds, count, timeoutMs); },
    .PollMasked = [](pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
        // ppoll changes the mask and starts waiting in one step: a signal blocked until then
        // cannot slip in between a caller's check and the wait.
        return ppoll(fds, count, timeout, mask);
    },
    .IsTerminal = [](int fd) { return isatty(fd); },
    .Open = [](const char* path, int flags) { return open(path, flags); },
    .OpenMode = [](const char* path, int flags, mode_t mode) { return open(path, flags, mode); },
    .OpenAt = [](int folder, const char* path, int flags, mode_t mode) { return openat(folder, path, flags, mode); },
    .Access = [](const char* path, int mode) { return access(path, mode); },
    .FileSize = RealFileSize,
    .StatAt = [](int folder, const char* path, struct stat* result, int flags) { return fstatat(folder, path, result, flags); },
    .Truncate = [](int fd, off_t size) { return ftruncate(fd, size); },
    .Seek = [](int fd, off_t offset, int whence) { return lseek(fd, offset, whence); },
    .ReadFolder = [](int fd, void* buffer, size_t size) { return syscall(SYS_getdents64, fd, buffer, size); },
    .MakeFolder = [](const char* path, mode_t mode) { return mkdir(path, mode); },
    .MakeFolderAt = [](int folder, const char* path, mode_t mode) { return mkdirat(folder, path, mode); },
    .RemoveFolder = [](const char* path) { return rmdir(path); },
    .RemoveAt = [](int folder, const char* path, int flags) { return unlinkat(folder, path, flags); },
    .ChangeFolder = [](const char* path) { return chdir(path); },
    .MakeTempFolder = [](char* pattern) { return mkdtemp(pattern); },
    .MonotonicSeconds = RealMonotonicSeconds,
    .Sleep = [](const timespec* duration) { return nanosleep(duration, nullptr); },
};

// Must stay below RealSysCalls: objects of one source file are initialised from top to bottom.
TSysCalls Sys = RealSysCalls;

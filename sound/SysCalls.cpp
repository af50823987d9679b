/*
 * Wraps the process, pipe, signal and file calls of the system in plain functions and gathers them
 * in a table of function pointers. Sys starts as a copy of the constant RealSysCalls and can be
 * changed, so code calling through it can have single entries replaced and later restored.
 */
#include "sound/SysCalls.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t RealFork() { return fork(); }
int RealPipe(int fds[2]) { return pipe(fds); }
int RealDup2(int from, int to) { return dup2(from, to); }

int RealExecl(const char* path, const char* arg0, const char* arg1, const char* arg2)
{
    // The argument list is variadic, so its end must be a null of pointer type.
    return execl(path, arg0, arg1, arg2, static_cast<char*>(nullptr));
}

int RealExecv(const char* path, char* const argv[]) { return execv(path, argv); }

int RealSelect(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout)
{
    return select(count, readable, writable, failed, timeout);
}

int RealKill(pid_t pid, int signal) { return kill(pid, signal); }
pid_t RealWaitPid(pid_t pid, int* status, int options) { return waitpid(pid, status, options); }

int RealSignal(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Children that merely stop raise no SIGCHLD. Without SA_RESTART, a handled signal can
    // interrupt a blocking call, which then fails with EINTR.
    action.sa_flags = signal == SIGCHLD ? SA_NOCLDSTOP : 0;
    return sigaction(signal, &action, nullptr);
}

int RealBlockSignal(int signal, bool block)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // Changes this one signal and leaves the rest of the mask alone.
    return sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

int RealSetProcessGroup(pid_t pid, pid_t group) { return setpgid(pid, group); }
pid_t RealGetPid() { return getpid(); }
int RealOpen(const char* path, int flags) { return open(path, flags); }
int RealClose(int fd) { return close(fd); }
ssize_t RealRead(int fd, void* buffer, size_t count) { return read(fd, buffer, count); }

} // namespace

// Filled by position: the order must follow the fields of TSysCalls.
const TSysCalls RealSysCalls = {
    RealFork, RealPipe, RealDup2, RealExecl, RealExecv, RealSelect, RealKill, RealWaitPid,
    RealSignal, RealBlockSignal, RealSetProcessGroup, RealGetPid, RealOpen, RealClose, RealRead,
};

TSysCalls Sys = RealSysCalls;

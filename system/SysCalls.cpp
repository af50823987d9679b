#include "system/SysCalls.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int RealExecl(const char* path, const char* arg0, const char* arg1, const char* arg2)
{
    return execl(path, arg0, arg1, arg2, static_cast<char*>(nullptr));
}

int RealSignal(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = signal == SIGCHLD ? SA_NOCLDSTOP : 0;
    return sigaction(signal, &action, nullptr);
}

int RealBlockSignal(int signal, bool block)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

int RealFileSize(int fd, off_t* size)
{
    struct stat s {};
    if (fstat(fd, &s) != 0) return -1;
    *size = s.st_size;
    return 0;
}

double RealMonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

const TSysCalls RealSysCalls = {
    .Fork = [] { return fork(); },
    .Pipe = [](int fds[2]) { return pipe(fds); },
    .Pipe2 = [](int fds[2], int flags) { return pipe2(fds, flags); },
    .Dup = [](int fd) { return dup(fd); },
    .Dup2 = [](int from, int to) { return dup2(from, to); },
    .Execl = RealExecl,
    .Execv = [](const char* path, char* const argv[]) { return execv(path, argv); },
    .Execvp = [](const char* file, char* const argv[]) { return execvp(file, argv); },
    .Select = [](int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout) {
        return select(count, readable, writable, failed, timeout);
    },
    .Poll = [](pollfd* fds, nfds_t count, int timeoutMs) { return poll(fds, count, timeoutMs); },
    .Kill = [](pid_t pid, int signal) { return kill(pid, signal); },
    .WaitPid = [](pid_t pid, int* status, int options) { return waitpid(pid, status, options); },
    .Signal = RealSignal,
    .BlockSignal = RealBlockSignal,
    .SetProcessGroup = [](pid_t pid, pid_t group) { return setpgid(pid, group); },
    .GetPid = [] { return getpid(); },
    .Open = [](const char* path, int flags) { return open(path, flags); },
    .OpenMode = [](const char* path, int flags, mode_t mode) { return open(path, flags, mode); },
    .Close = [](int fd) { return close(fd); },
    .Read = [](int fd, void* buffer, size_t count) { return read(fd, buffer, count); },
    .Write = [](int fd, const void* buffer, size_t count) { return write(fd, buffer, count); },
    .FileSize = RealFileSize,
    .Truncate = [](int fd, off_t size) { return ftruncate(fd, size); },
    .IsTerminal = [](int fd) { return isatty(fd); },
    .MakeTempFolder = [](char* pattern) { return mkdtemp(pattern); },
    .MonotonicSeconds = RealMonotonicSeconds,
};

TSysCalls Sys = RealSysCalls;

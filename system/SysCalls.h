#pragma once
// Every process, pipe, file and clock call of the programs' platform code goes through this
// table, so tests can make a fork fail, a poll be interrupted, a write come up short or a
// kill miss without touching the real system. Production code uses the real calls.
#include <poll.h>
#include <sys/select.h>
#include <sys/types.h>

struct TSysCalls {
    pid_t (*Fork)();
    int (*Pipe)(int fds[2]);
    // A pipe with flags (O_CLOEXEC).
    int (*Pipe2)(int fds[2], int flags);
    int (*Dup)(int fd);
    int (*Dup2)(int from, int to);
    // execl with up to two arguments after argument zero; a null ends the list.
    int (*Execl)(const char* path, const char* arg0, const char* arg1, const char* arg2);
    int (*Execv)(const char* path, char* const argv[]);
    // execvp: the program looked up on PATH.
    int (*Execvp)(const char* file, char* const argv[]);
    int (*Select)(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout);
    int (*Poll)(pollfd* fds, nfds_t count, int timeoutMs);
    int (*Kill)(pid_t pid, int signal);
    pid_t (*WaitPid)(pid_t pid, int* status, int options);
    // Installs a handler without restarting interrupted calls, so a signal
    // cuts a select short; returns -1 on failure. A child that is stopped or
    // continued raises no child-ended signal: only its end does.
    int (*Signal)(int signal, void (*handler)(int));
    // Blocks (true) or unblocks (false) one signal for this process.
    int (*BlockSignal)(int signal, bool block);
    int (*SetProcessGroup)(pid_t pid, pid_t group);
    pid_t (*GetPid)();
    int (*Open)(const char* path, int flags);
    // open with the mode for a file it makes.
    int (*OpenMode)(const char* path, int flags, mode_t mode);
    int (*Close)(int fd);
    ssize_t (*Read)(int fd, void* buffer, size_t count);
    ssize_t (*Write)(int fd, const void* buffer, size_t count);
    int (*FileSize)(int fd, off_t* size); // fstat's st_size
    int (*Truncate)(int fd, off_t size);  // ftruncate
    int (*IsTerminal)(int fd);            // isatty
    char* (*MakeTempFolder)(char* pattern); // mkdtemp
    // Seconds on the monotonic clock.
    double (*MonotonicSeconds)();
};

// The calls in use; tests replace single entries and restore them after.
extern TSysCalls Sys;
// The real system calls, for restoring.
extern const TSysCalls RealSysCalls;

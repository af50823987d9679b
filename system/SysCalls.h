#pragma once
// Every process, pipe, file and clock call of the programs' platform code goes through this
// table, so tests can make a fork fail, a poll be interrupted, a write come up short or a
// kill miss without touching the real system. Production code uses the real calls.
// A forked child inherits the table as it stands. _exit, and the passing of descriptors
// that arena-seat-init shares (PassDescriptors.h), make the real calls.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

struct TSysCalls {
    // Processes.
    pid_t (*Fork)();
    // execl with up to two arguments after argument zero; a null ends the list.
    int (*Execl)(const char* path, const char* arg0, const char* arg1, const char* arg2);
    int (*Execv)(const char* path, char* const argv[]);
    // execvp: the program looked up on PATH.
    int (*Execvp)(const char* file, char* const argv[]);
    int (*Execve)(const char* path, char* const argv[], char* const env[]);
    int (*Spawn)(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const env[]); // posix_spawn
    int (*Kill)(pid_t pid, int signal);
    pid_t (*WaitPid)(pid_t pid, int* status, int options);
    int (*SetProcessGroup)(pid_t pid, pid_t group);
    pid_t (*GetProcessGroup)(); // getpgrp: this process's own
    pid_t (*GetPid)();
    pid_t (*GetParentPid)();
    uid_t (*EffectiveUser)();                                  // geteuid
    int (*ProcessControl)(int option, unsigned long argument); // prctl with one argument
    int (*SetLimit)(int resource, const rlimit* limit);        // setrlimit

    // Signals.
    // Installs a handler without restarting interrupted calls, so a signal
    // cuts a select short; returns -1 on failure. A child that is stopped or
    // continued raises no child-ended signal: only its end does.
    int (*Signal)(int signal, void (*handler)(int));
    // Blocks (true) or unblocks (false) one signal for this process.
    int (*BlockSignal)(int signal, bool block);
    int (*SignalMask)(int how, const sigset_t* set, sigset_t* old); // sigprocmask

    // Descriptors.
    int (*Pipe)(int fds[2]);
    // A pipe with flags (O_CLOEXEC).
    int (*Pipe2)(int fds[2], int flags);
    int (*SocketPair)(int domain, int type, int protocol, int fds[2]);
    int (*Dup)(int fd);
    int (*Dup2)(int from, int to);
    int (*Fcntl)(int fd, int command, int argument);
    int (*Close)(int fd);
    int (*CloseRange)(unsigned first, unsigned last, int flags);
    ssize_t (*Read)(int fd, void* buffer, size_t count);
    ssize_t (*Write)(int fd, const void* buffer, size_t count);
    ssize_t (*Send)(int fd, const void* buffer, size_t count, int flags);
    int (*Shutdown)(int fd, int how);
    int (*Select)(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout);
    int (*Poll)(pollfd* fds, nfds_t count, int timeoutMs);
    // poll with a timeout to the nanosecond and the signal mask for the wait (ppoll).
    int (*PollMasked)(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask);
    int (*IsTerminal)(int fd); // isatty

    // Files and folders.
    int (*Open)(const char* path, int flags);
    // open with the mode for a file it makes.
    int (*OpenMode)(const char* path, int flags, mode_t mode);
    int (*OpenAt)(int folder, const char* path, int flags, mode_t mode);
    int (*Access)(const char* path, int mode);
    int (*FileSize)(int fd, off_t* size); // fstat's st_size
    int (*StatAt)(int folder, const char* path, struct stat* result, int flags); // fstatat
    int (*Truncate)(int fd, off_t size);  // ftruncate
    off_t (*Seek)(int fd, off_t offset, int whence); // lseek
    // getdents64: the raw entries of an open folder; 0 at its end.
    long (*ReadFolder)(int fd, void* buffer, size_t size);
    int (*MakeFolder)(const char* path, mode_t mode);               // mkdir
    int (*MakeFolderAt)(int folder, const char* path, mode_t mode); // mkdirat
    int (*RemoveFolder)(const char* path);                          // rmdir
    int (*RemoveAt)(int folder, const char* path, int flags);       // unlinkat
    int (*ChangeFolder)(const char* path);                          // chdir
    char* (*MakeTempFolder)(char* pattern); // mkdtemp

    // Time.
    // Seconds on the monotonic clock.
    double (*MonotonicSeconds)();
    int (*Sleep)(const timespec* duration); // nanosleep, not resumed
};

// The calls in use; tests replace single entries and restore them after.
extern TSysCalls Sys;
// The real system calls, for restoring.
extern const TSysCalls RealSysCalls;

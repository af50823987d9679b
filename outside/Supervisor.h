#pragma once
// The first child of the engine for one outside program: it leads the program's process
// group, relays the program's standard error and ends everything the program started when
// the program or the engine ends. It is a child subreaper, so descendants that left the
// group (setsid, double fork) come back to it and are ended too. In a sandbox the program
// runs under bubblewrap and receives its input and output over a socket, so only the
// program itself holds them.
// In a sandbox it also keeps what the program wrote in its folder (KeptFolder.h), counts the
// CPU time of the seat's control group against the seat's limit, and passes standard error
// on as text only: every control byte made visible, at most ErrorCap bytes a run.
// Runs right after fork, so it only makes async-signal-safe calls and never allocates.
#include <sys/types.h>

struct TProcessLimits;

// Standard error passed on per program and run; the rest is counted and dropped.
constexpr long ErrorCap = 1 << 20;

struct TSupervisorPlan {
    pid_t Engine;              // the engine, whose end ends the group
    int Input;                 // the program's end of its standard input
    int Output;                // the program's end of its standard output
    char* const* Argv;         // bwrap and its arguments in a sandbox; else "/bin/sh", "-c", command
    char* const* Env;
    bool Sandboxed;
    const char* Folder;        // the program's working folder (made by bwrap in a sandbox)
    const char* const* GroupFolders; // the seat's control group: its folders, null-ended
    const char* const* GroupProcs;   // their cgroup.procs, which the program joins
    const char* CpuUsage;      // the group's CPU time, or empty
    bool UsageInMicroseconds;  // cgroup v2's cpu.stat; else v1's cpuacct.usage in nanoseconds
    int Status;                // the program's wait status goes here as an int when it ends by itself
    int ErrorOut;              // where its standard error goes: a file, or -1 for the engine's
    const char* Prefix;        // "[seat N] "
    int PrefixLength;
    const TProcessLimits* Limits;
};

[[noreturn]] void Supervise(const TSupervisorPlan& plan);

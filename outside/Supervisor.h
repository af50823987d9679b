#pragma once
// The first child of the engine for one outside program: it leads the program's process
// group, relays the program's standard error and ends everything the program started when
// the program or the engine ends. It is a child subreaper, so descendants that left the
// group (setsid, double fork) come back to it and are ended too. In a sandbox the program
// runs under bubblewrap and receives its input and output over a socket, so only the
// program itself holds them.
// Runs right after fork, so it only makes async-signal-safe calls and never allocates.
#include <sys/types.h>

struct TProcessLimits;

struct TSupervisorPlan {
    pid_t Engine;              // the engine, whose end ends the group
    int Input;                 // the program's end of its standard input
    int Output;                // the program's end of its standard output
    char* const* Argv;         // bwrap and its arguments in a sandbox; else "/bin/sh", "-c", command
    char* const* Env;
    bool Sandboxed;
    const char* Folder;        // the program's working folder (made by bwrap in a sandbox)
    const char* Group;         // a pids control group folder, or empty
    const char* GroupProcs;    // its cgroup.procs, or empty
    int Status;                // the program's wait status goes here as an int when it ends by itself
    int ErrorOut;              // where its standard error goes: a file, or -1 for the engine's
    const char* Prefix;        // "[seat N] "
    int PrefixLength;
    const TProcessLimits* Limits;
};

[[noreturn]] void Supervise(const TSupervisorPlan& plan);

#pragma once
// The first child of the engine for one outside program: it leads the program's process
// group, relays the program's standard error and ends the group when the engine ends.
// Runs right after fork, so it only makes async-signal-safe calls and never allocates.
#include <sys/types.h>

struct TProcessLimits;

struct TSupervisorPlan {
    pid_t Engine;              // the engine, whose end ends the group
    int Input;                 // the program's end of its standard input
    int Output;                // the program's end of its standard output
    char* const* Argv;         // "/bin/sh", "-c", command
    char* const* Env;
    const char* Prefix;        // "[seat N] "
    int PrefixLength;
    const TProcessLimits* Limits;
};

[[noreturn]] void Supervise(const TSupervisorPlan& plan);

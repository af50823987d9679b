#pragma once
// An outside program as a process of its own: started with "/bin/sh -c" in the working
// directory, in a process group of its own under a small supervisor process, with limits
// on CPU time and address space. Its standard input and output are the line link; its
// standard error goes to the engine's standard error, every line prefixed with "[seat N] ".
// The supervisor ends the whole group as soon as the engine ends, however it ends (also by
// SIGKILL), so no program outlives the engine.
#include <memory>
#include <string>

#include "outside/Link.h"

struct TProcessLimits {
    long CpuSeconds = 600;                         // per run of the program (one series)
    unsigned long long AddressSpace = 2ull << 30;  // bytes
};

// Starts the program for a seat. Nothing when no process could be made; error says why.
std::unique_ptr<TBotLink> StartProgram(int seat, const std::string& command, const TProcessLimits& limits,
                                       std::string& error);

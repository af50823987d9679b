#pragma once
// An outside program as a process of its own: started with "/bin/sh -c" in its seat's
// folder, in a sandbox (Sandbox.h) unless that is switched off, under a small supervisor
// process, with limits on CPU time, address space, file size and processes. Its standard
// input and output are the line link; its standard error goes to the engine's standard
// error, every line prefixed with "[seat N] ". The supervisor ends the program and all it
// started as soon as the program or the engine ends, however it ends (also by SIGKILL), so
// nothing outlives the engine.
#include <memory>
#include <string>

#include "outside/Link.h"

struct TProcessLimits {
    long CpuSeconds = 600;                         // per run of the program (one series), for the seat as a whole
    unsigned long long AddressSpace = 2ull << 30;  // bytes, per process
    unsigned long long FileSize = 256ull << 20;    // bytes, per file it writes
    unsigned long long Writable = 256ull << 20;    // bytes, each of its folder, /tmp, /dev/shm, /run in a sandbox
    long Files = 10000;                            // files and folders kept of its folder
    unsigned long long Memory = 1ull << 30;        // bytes, all its processes and file systems together
    long Processes = 256;                          // processes and threads, in a sandbox
    // CPU seconds per process when above 0, else CpuSeconds. A build sets it above the
    // whole limit, so its control group's count ends it first, as SIGXCPU of the whole.
    long ProcessCpuSeconds = 0;
};

// Where a program runs: in a sandbox or not, and its own folder (absolute, existing), its
// working folder and in a sandbox the only place it can write besides its /tmp.
struct TSeatPlace {
    bool Sandboxed = true;
    std::string Folder;
    // The program's standard error goes to this file (made or emptied) instead of the
    // engine's standard error; empty: the engine's, every line prefixed.
    std::string ErrorFile;
    // Put before "seat N" in that prefix ("seed 7 " gives "[seed 7 seat 1] ").
    std::string Label;
};

// Starts the program for a seat. Nothing when no process could be made; error says why.
std::unique_ptr<TBotLink> StartProgram(int seat, const std::string& command, const TProcessLimits& limits,
                                       const TSeatPlace& place, std::string& error);

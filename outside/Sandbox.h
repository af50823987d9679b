#pragma once
// The sandbox of a seat program, made with bubblewrap: its own user, PID, network, IPC and
// UTS namespaces, a new session without a terminal, no capabilities, the file system
// read-only but for a private /tmp and its own folder (its working folder), and a private
// /run so no server socket of the machine is in reach (what the command names under /tmp or
// /run is shown again read-only: HiddenPaths.h). When the seat or the run ends, the
// PID namespace ends and everything in it dies.
#include <string>
#include <vector>

struct TProcessLimits;

inline const char* const BubblewrapPath = "/usr/bin/bwrap";

// The command line that runs `shellCommand` with "/bin/sh -c" in the sandbox, through
// arena-seat-init (which takes the program's input and output on descriptor 3).
std::vector<std::string> SandboxArguments(const std::string& folder, const TProcessLimits& limits,
                                          const std::string& shellCommand);

// Whether a sandbox can be made on this machine; else why not, in one line.
bool SandboxWorks(std::string& why);

// What to say when it cannot: the reason and both remedies.
std::string SandboxRemedy(const std::string& why, const char* offSetting);

// Where arena-seat-init is: beside the running program, else where the build put it.
std::string SeatInitPath();

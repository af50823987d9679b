#pragma once
// The sandbox of a seat program, made with bubblewrap: its own PID, network, IPC, UTS and
// cgroup namespaces, a new session without a terminal, no capabilities, and a file system
// of its own. It sees the system's programs and libraries (/usr and its links), a few files
// of /etc without secrets, its own program files read-only (what the command names by
// absolute path: HiddenPaths.h), and writes only its folder (its working folder) and
// private /tmp, /dev/shm and /run, each a file system of a fixed size. Run by root, the
// program becomes the seat's unprivileged user before it starts (arena-seat-init); run by
// any other user, it runs as that user in a user namespace. When the seat or the run ends,
// the PID namespace ends and everything in it dies.
#include <string>
#include <vector>

struct TProcessLimits;

inline const char* const BubblewrapPath = "/usr/bin/bwrap";

// The host user a seat program runs as when arena runs as root: nobody, nogroup.
struct TSeatUser {
    long Uid = -1; // -1: arena is not root, the program keeps arena's user
    long Gid = -1;
};
TSeatUser SeatUser();

// The command line that runs `shellCommand` with "/bin/sh -c" in the sandbox, through
// arena-seat-init (which takes the program's input and output on descriptor 3). With
// `grouped`, a control group counts the seat's processes and the per-user count is left out.
std::vector<std::string> SandboxArguments(const std::string& folder, const TProcessLimits& limits,
                                          const std::string& shellCommand, bool grouped);

// The environment of a sandboxed program: PATH, LANG and LC_ALL, HOME (its folder), and
// the variables the organiser names in ARENA_SEAT_ENV; nothing else of arena's.
std::vector<std::string> SandboxEnvironment(const std::string& folder);

// Whether a sandbox can be made on this machine; else why not, in one line.
bool SandboxWorks(std::string& why);

// What to say when it cannot: the reason and both remedies.
std::string SandboxRemedy(const std::string& why, const char* offSetting);

// Where arena-seat-init is: beside the running program, else where the build put it.
std::string SeatInitPath();

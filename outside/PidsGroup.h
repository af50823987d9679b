#pragma once
// A pids control group per seat, for the one case the process limit of the sandbox cannot
// cover: processes of root are never held to RLIMIT_NPROC. Made only when the engine runs
// as root and a pids controller is mounted (cgroup v1 or v2).
#include <string>

// The folder of a new group capped at `max` processes; empty when none can be made.
std::string MakePidsGroup(long max);

#pragma once
// A control group per seat, so the limits hold for the seat as a whole: memory of all its
// processes and of its private file systems together, at most one core's worth of CPU
// whatever its sessions, a process count, and the CPU time it has used, read by the
// supervisor against the seat's CPU limit. cgroup v1 controllers (each in its hierarchy)
// or cgroup v2 with the controllers handed down from its root. Only root makes them.
#include <string>
#include <vector>

struct TProcessLimits;

struct TSeatGroup {
    std::vector<std::string> Folders;    // one per hierarchy; empty: no group
    std::vector<std::string> ProcsFiles; // their cgroup.procs, which the program joins
    std::string CpuUsage;                // the group's CPU time; empty: not counted
    bool UsageInMicroseconds = false;    // v2's cpu.stat usage_usec; else v1's nanoseconds
};

// Makes the group of one seat. What could not be made (a controller missing, not root)
// is in `missing`, in a few words; the group holds what could.
TSeatGroup MakeSeatGroup(const TProcessLimits& limits, std::string& missing);

// Removes the folders of a group that no process ever joined.
void RemoveSeatGroup(const TSeatGroup& group);

// The CPU time a group has used, read from its file (CpuUsage): nanoseconds, or
// microseconds for cgroup v2; -1 when unknown. System calls only, no allocation: the
// supervisor reads it after fork.
long long SeatGroupCpuTime(const char* file, bool inMicroseconds);

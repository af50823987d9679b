/*
 * Caps one seat by making control group folders, and reads and removes them later. MakeSeatGroup
 * finds where the controllers are mounted, has leftovers swept once per process, then makes a
 * folder per hierarchy and writes the limits into it. The TSeatGroup it returns carries the paths
 * that RemoveSeatGroup and SeatGroupCpuTime work from. The limits are in place before the caller
 * gets the cgroup.procs paths, so no process joins an unlimited group through them.
 */
#include "outside/SeatGroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <cstring>
#include <fstream>
#include <sstream>

#include "outside/Process.h"
#include "system/SysCalls.h"

namespace {

bool Exists(const std::string& path) { return Sys.Access(path.c_str(), F_OK) == 0; }

bool Write(const std::string& file, const std::string& value)
{
    std::ofstream out(file);
    out << value << '\n';
    // The value is buffered, so a refusal by the kernel shows only when close flushes it; the
    // stream is tested after that.
    out.close();
    return static_cast<bool>(out);
}

struct THierarchies {
    std::string V1[4]; // pids, memory, cpu, cpuacct
    std::string V2;    // the cgroup2 root with all of them handed down, if any
};

const char* const Controllers[4] = {"pids", "memory", "cpu", "cpuacct"};

THierarchies FindHierarchies()
{
    THierarchies found;
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, where, type, options;
        fields >> device >> where >> type >> options;
        if (type == "cgroup") {
            std::istringstream words(options);
            // The first mount of a controller wins. Options "rw,cpu,cpuacct" put the same folder
            // in V1[2] and V1[3].
            for (std::string word; std::getline(words, word, ',');)
                for (int c = 0; c < 4; ++c)
                    if (word == Controllers[c] && found.V1[c].empty()) found.V1[c] = where;
        } else if (type == "cgroup2" && found.V2.empty()) {
            std::ifstream subtree(where + "/cgroup.subtree_control");
            std::string text((std::istreambuf_iterator<char>(subtree)), std::istreambuf_iterator<char>());
            std::istringstream words(text);
            // The file names a controller at most once, so a count of 3 means pids, memory and cpu
            // are all handed down.
            int handed = 0;
            for (std::string word; words >> word;) handed += word == "pids" || word == "memory" || word == "cpu";
            if (handed == 3) found.V2 = where;
        }
    }
    return found;
}

// Groups of engines that are gone (killed before their supervisors could remove them) are
// removed once per engine; a group still in use is never empty and stays.
void SweepStaleGroups(const std::string& base)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("arena-seat-", 0) != 0) continue;
        // "arena-seat-1234-0" gives 1234: the prefix is 11 characters and strtol stops at the next
        // dash. The test for pid > 0 matters because kill takes zero and negative numbers as
        // process groups.
        const long pid = std::strtol(name.c_str() + 11, nullptr, 10);
        // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM, means
        // it may still live, and its folder stays.
        if (pid > 0 && Sys.Kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) Sys.RemoveFolder(entry.path().c_str());
    }
}

std::string NewName()
{
    // The counter keeps names apart within one engine, the process id between engines;
    // SweepStaleGroups reads that id back, so the format must match there.
    static std::atomic<int> made{0};
    return "arena-seat-" + std::to_string(Sys.GetPid()) + "-" + std::to_string(made.fetch_add(1));
}

} // namespace

TSeatGroup MakeSeatGroup(const TProcessLimits& limits, std::string& missing)
{
    TSeatGroup group;
    missing.clear();
    if (Sys.EffectiveUser() != 0) {
        missing = "only root can make one";
        return group;
    }
    const THierarchies found = FindHierarchies();
    static std::once_flag swept;
    std::call_once(swept, [&] {
        for (const auto& base : found.V1)
            if (!base.empty()) SweepStaleGroups(base);
        if (!found.V2.empty()) SweepStaleGroups(found.V2);
    });
    const std::string name = NewName();
    const std::string memory = std::to_string(limits.Memory);
    // Used as both quota and period: 100000 of every 100000 microseconds is one full core.
    const std::string period = "100000";
    auto make = [&](const std::string& base) -> std::string {
        const std::string folder = base + "/" + name;
        if (Sys.MakeFolder(folder.c_str(), 0755) != 0) return {};
        // Recorded before any limit is written, so a later failure can still remove the folder.
        group.Folders.push_back(folder);
        group.ProcsFiles.push_back(folder + "/cgroup.procs");
        return folder;
    };
    bool ok = true;
    // Version 2 serves only when version 1 has no memory controller; a machine with both mounted
    // goes controller by controller below.
    if (found.V1[1].empty() && !found.V2.empty()) {
        const std::string folder = make(found.V2);
        ok = !folder.empty() && Write(folder + "/pids.max", std::to_string(limits.Processes)) &&
             Write(folder + "/memory.max", memory) && Write(folder + "/cpu.max", period + " " + period);
        if (ok && Exists(folder + "/memory.swap.max")) ok = Write(folder + "/memory.swap.max", "0");
        group.CpuUsage = folder + "/cpu.stat";
        group.UsageInMicroseconds = true;
    } else {
        for (int c = 0; c < 4; ++c) {
            if (found.V1[c].empty()) {
                missing += (missing.empty() ? "no " : ", no ") + std::string(Controllers[c]) + " controller";
                continue;
            }
            // cpu and cpuacct may share one hierarchy: one folder serves both.
            const std::string existing = found.V1[c] + "/" + name;
            const std::string folder = Exists(existing) ? existing : make(found.V1[c]);
            if (folder.empty()) {
                ok = false;
                break;
            }
            if (c == 0) ok = Write(folder + "/pids.max", std::to_string(limits.Processes));
            if (c == 1) {
                // The order matters: the kernel refuses a memory-plus-swap limit below the memory
                // limit, so the memory limit comes down first.
                ok = Write(folder + "/memory.limit_in_bytes", memory);
                if (ok && Exists(folder + "/memory.memsw.limit_in_bytes"))
                    ok = Write(folder + "/memory.memsw.limit_in_bytes", memory);
            }
            if (c == 2) ok = Write(folder + "/cpu.cfs_period_us", period) && Write(folder + "/cpu.cfs_quota_us", period);
            if (c == 3) group.CpuUsage = folder + "/cpuacct.usage";
            if (!ok) break;
        }
    }
    // A controller that is absent leaves a partial group, but a failed folder or write undoes
    // everything and returns an empty group.
    if (!ok) {
        RemoveSeatGroup(group);
        group = TSeatGroup{};
        missing = "the control group could not be set up";
    }
    return group;
}

void RemoveSeatGroup(const TSeatGroup& group)
{
    for (const auto& folder : group.Folders) Sys.RemoveFolder(folder.c_str());
}

long long SeatGroupCpuTime(const char* file, bool inMicroseconds)
{
    if (file[0] == '\0') return -1;
    const int fd = Sys.Open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[1024];
    const ssize_t n = Sys.Read(fd, text, sizeof text - 1);
    Sys.Close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* at = text;
    if (inMicroseconds) {
        // For "usage_usec 2500" the pointer moves 11 characters on, to the digits, and the loop
        // below stops at the line end with 2500.
        at = std::strstr(text, "usage_usec ");
        if (at == nullptr) return -1;
        at += 11;
    }
    long long value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) value = value * 10 + (*at - '0');
    return value;
}

#include "outside/PidsGroup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The folder new groups go into: the v1 pids hierarchy, or the v2 root with the pids
// controller handed down to its children.
std::string Hierarchy()
{
    if (Exists("/sys/fs/cgroup/pids/cgroup.procs")) return "/sys/fs/cgroup/pids";
    std::ifstream subtree("/sys/fs/cgroup/cgroup.subtree_control");
    std::string word;
    while (subtree >> word)
        if (word == "pids") return "/sys/fs/cgroup";
    return {};
}

} // namespace

std::string MakePidsGroup(long max)
{
    static std::atomic<int> made{0};
    if (geteuid() != 0) return {};
    const std::string base = Hierarchy();
    if (base.empty()) return {};
    const std::string folder =
        base + "/arena-seat-" + std::to_string(getpid()) + "-" + std::to_string(made.fetch_add(1));
    if (mkdir(folder.c_str(), 0755) != 0) return {};
    std::ofstream limit(folder + "/pids.max");
    limit << max << '\n';
    limit.close();
    if (!limit) {
        rmdir(folder.c_str());
        return {};
    }
    return folder;
}

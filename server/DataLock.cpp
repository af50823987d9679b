#include "server/DataLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "system/Files.h"

namespace {

// Tries a tenth of a second apart for this long while the holder is not a running server.
constexpr int Tries = 300;

// The process the lock file names, when it is a running arena-server (not one that has
// ended and waits to be reaped).
pid_t RunningServer(int fd)
{
    char text[32] = {};
    if (pread(fd, text, sizeof text - 1, 0) <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    if (pid <= 0) return 0;
    std::string stat;
    if (!ReadTextFile("/proc/" + std::to_string(pid) + "/stat", stat)) return 0;
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size()) return 0;
    const bool server = stat.compare(open + 1, close - open - 1, "arena-server") == 0;
    return server && stat[close + 2] != 'Z' ? static_cast<pid_t>(pid) : 0;
}

} // namespace

int LockDataFolder(const std::string& data, std::string& why)
{
    const std::string path = data + "/server.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    for (int i = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++i) {
        const pid_t holder = RunningServer(fd);
        if (holder > 0 || i == Tries) {
            why = "another arena-server" + (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) + " uses " + data;
            close(fd);
            return -1;
        }
        usleep(100000);
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

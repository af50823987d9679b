#include "store/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "system/SysCalls.h"

namespace {

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Sys.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is on the disk once the folder that holds the name is.
void SyncFolder(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = Sys.Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    Sys.Close(fd);
}

} // namespace

std::string ReplaceFile(const std::string& path, const std::string& text)
{
    // Beside the file, so the rename stays on one file system; the process id keeps two
    // writers of one file apart.
    const std::string temporary = path + ".partial-" + std::to_string(Sys.GetPid());
    const int fd = Sys.OpenMode(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    const bool closed = Sys.Close(fd) == 0;
    if (written && !closed) error = errno;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) {
        SyncFolder(path);
        return {};
    }
    if (written && closed) error = errno;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot write " + path + ": " + std::strerror(error);
}

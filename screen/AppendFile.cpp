#include "engine/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int AppendToFile(const std::string& path, const std::string& text, bool create, const char** step)
{
    *step = "open";
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd;
    do fd = open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    *step = "write";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    *step = "close";
    return close(fd) == 0 || errno == EINTR ? 0 : errno;
}

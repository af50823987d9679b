#include "engine/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

int AppendToFile(const std::string& path, const std::string& text, bool create, const char** step)
{
    *step = "open";
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd;
    do fd = open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    *step = "write";
    struct stat before {};
    if (fstat(fd, &before) != 0) {
        const int error = errno;
        close(fd);
        return error;
    }
    // One write, so another appender cannot come between the lines of an entry. One cut
    // short by a full disk or a size limit is taken back once the next write names the
    // reason: a reader never finds half an entry.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            if (done > 0) (void)ftruncate(fd, before.st_size);
            close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    *step = "close";
    return close(fd) == 0 || errno == EINTR ? 0 : errno;
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

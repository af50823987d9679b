/*
 * Appends entries through the descriptor calls of the Sys table, where a failure can be returned
 * by its number; reading, probing and plain writing use standard streams. AppendToFile saves errno
 * before any clean-up call can change it. For a size limit to arrive there as a failed write,
 * IgnoreFileSizeSignal must have run first.
 */
#include "system/Files.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "system/SysCalls.h"

int AppendToFile(const std::string& path, const std::string& text, bool create, const char** step)
{
    *step = "open";
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd;
    do fd = Sys.OpenMode(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    *step = "write";
    off_t before = 0;
    if (Sys.FileSize(fd, &before) != 0) {
        const int error = errno;
        Sys.Close(fd);
        return error;
    }
    // One write, so another appender cannot come between the lines of an entry. One cut
    // short by a full disk or a size limit is taken back once the next write names the
    // reason: a reader never finds half an entry.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Sys.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in: a stale 0 here would tell the
            // caller of success.
            const int error = n < 0 ? errno : EIO;
            if (done > 0) (void)Sys.Truncate(fd, before);
            Sys.Close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    *step = "close";
    // Linux has released the descriptor even when close reports EINTR, so that counts as done; a
    // second close could hit a descriptor opened since.
    return Sys.Close(fd) == 0 || errno == EINTR ? 0 : errno;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool ReadTextFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    // An empty file sets the fail bit of s, not of in, and so gives true with an empty text.
    return !in.bad();
}

bool CanWrite(const std::string& path, std::string& error)
{
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    out.close();
    if (!existed) std::filesystem::remove(path, ignored);
    return true;
}

bool WriteTextFile(const std::string& program, const std::string& path, const std::string& text, bool append)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << text;
    // Buffered text may be written only at this point, so the stream is tested after closing.
    out.close();
    if (!out) std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), path.c_str());
    return static_cast<bool>(out);
}

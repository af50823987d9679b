// arena-seat-init: the first program inside a seat's sandbox. It receives the program's
// input and output over descriptor 3 (so the sandbox's own processes never hold them and
// the engine sees the program's output end when the program ends it) and hands back its
// working folder, so the supervisor can keep what the program wrote there after the
// sandbox is gone. Then it sets the process limit, gives up root for the seat's own
// unprivileged user (when it was started as root), installs the system call filter and
// runs the command:
//   arena-seat-init PROCESSES UID GID COMMAND      (UID and GID -1: keep the user)
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "outside/PassDescriptors.h"
#include "outside/SeatFilter.h"

namespace {

constexpr int Courier = 3;

[[noreturn]] void Fail(const char* what, const char* why = nullptr)
{
    std::fprintf(stderr, "arena-seat-init: %s: %s\n", what, why ? why : std::strerror(errno));
    _exit(127);
}

// Root of the host must never run the command: every id becomes the seat user's, and with
// them every capability goes.
void BecomeSeatUser(long uid, long gid)
{
    if (uid < 0 || getuid() != 0) return;
    if (setgroups(0, nullptr) != 0 || setresgid(static_cast<gid_t>(gid), static_cast<gid_t>(gid), static_cast<gid_t>(gid)) != 0 ||
        setresuid(static_cast<uid_t>(uid), static_cast<uid_t>(uid), static_cast<uid_t>(uid)) != 0)
        Fail("changing to the seat's user");
    if (getuid() == 0 || geteuid() == 0 || setuid(0) == 0) Fail("changing to the seat's user", "still root");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "arena-seat-init: runs inside a seat's sandbox, started by arena\n");
        return 2;
    }
    int fds[2];
    if (!ReceiveDescriptors(Courier, fds, 2)) Fail("no input and output from arena", "nothing received");
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) Fail("the working folder");
    if (!SendDescriptors(Courier, &folder, 1)) Fail("handing back the folder");
    close(folder);
    if (dup2(fds[0], STDIN_FILENO) < 0 || dup2(fds[1], STDOUT_FILENO) < 0) Fail("dup2");
    for (int fd : {fds[0], fds[1], Courier})
        if (fd > STDERR_FILENO) close(fd);

    const long processes = std::strtol(argv[1], nullptr, 10);
    const rlimit limit{static_cast<rlim_t>(processes), static_cast<rlim_t>(processes)};
    if (processes > 0 && setrlimit(RLIMIT_NPROC, &limit) != 0) Fail("process limit");
    BecomeSeatUser(std::strtol(argv[2], nullptr, 10), std::strtol(argv[3], nullptr, 10));
    std::string why;
    if (!InstallSeatFilter(why)) Fail("system call filter", why.c_str());
    execl("/bin/sh", "sh", "-c", argv[4], static_cast<char*>(nullptr));
    Fail("/bin/sh");
}

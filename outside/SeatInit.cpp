// arena-seat-init: the first program inside a seat's sandbox. It receives the program's
// input and output over descriptor 3 (so the sandbox's own processes never hold them and
// the engine sees the program's output end when the program ends it), sets the process
// limit (which only counts inside the sandbox's user namespace), and runs the command:
//   arena-seat-init PROCESSES COMMAND
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int Courier = 3;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "arena-seat-init: %s: %s\n", what, std::strerror(errno));
    _exit(127);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "arena-seat-init: runs inside a seat's sandbox, started by arena\n");
        return 2;
    }
    char byte;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n;
    do n = recvmsg(Courier, &message, 0);
    while (n < 0 && errno == EINTR);
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (n != 1 || header == nullptr || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(2 * sizeof(int)))
        Fail("no input and output from arena");
    int fds[2];
    std::memcpy(fds, CMSG_DATA(header), sizeof fds);
    if (dup2(fds[0], STDIN_FILENO) < 0 || dup2(fds[1], STDOUT_FILENO) < 0) Fail("dup2");
    for (int fd : {fds[0], fds[1], Courier})
        if (fd > STDERR_FILENO) close(fd);

    const long processes = std::strtol(argv[1], nullptr, 10);
    const rlimit limit{static_cast<rlim_t>(processes), static_cast<rlim_t>(processes)};
    if (processes > 0 && setrlimit(RLIMIT_NPROC, &limit) != 0) Fail("process limit");
    execl("/bin/sh", "sh", "-c", argv[2], static_cast<char*>(nullptr));
    Fail("/bin/sh");
}

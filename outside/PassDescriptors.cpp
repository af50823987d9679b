/*
 * Passes one or two open descriptors over a Unix socket as SCM_RIGHTS control data attached to a
 * single ordinary byte. Both directions build their message with the same helper, and the receiver
 * has to ask for the very count that was sent, since a different count is refused.
 */
#include "outside/PassDescriptors.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int Most = 2;

msghdr Message(iovec& data, char* control, std::size_t size)
{
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = size;
    return message;
}

} // namespace

bool SendDescriptors(int socket, const int* fds, int count)
{
    if (count < 1 || count > Most) return false;
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(Most * sizeof(int))];
    std::memset(control, 0, sizeof control);
    msghdr message = Message(data, control, CMSG_SPACE(count * sizeof(int)));
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(count * sizeof(int));
    std::memcpy(CMSG_DATA(header), fds, count * sizeof(int));
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; only an
        // interrupted call is tried again.
        if (sendmsg(socket, &message, MSG_NOSIGNAL) == 1) return true;
        if (errno != EINTR) return false;
    }
}

bool ReceiveDescriptors(int socket, int* fds, int count)
{
    if (count < 1 || count > Most) return false;
    char byte;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(Most * sizeof(int))];
    msghdr message = Message(data, control, sizeof control);
    ssize_t n;
    do n = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    // The order of tests matters: after a failed call the control buffer was never filled, so n is
    // checked before the header is looked at.
    if (n != 1 || header == nullptr || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(count * sizeof(int)))
        return false;
    std::memcpy(fds, CMSG_DATA(header), count * sizeof(int));
    return true;
}

/*
 * Keeps both ends of a pseudo-terminal: keys go into the master, modes are read from the slave,
 * and printed text gathers in output_. Both waits test their condition first and drain between
 * tests, so a printing program does not stall on a full terminal buffer.
 */
#include "tests/faults/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

TPseudoTerminal::TPseudoTerminal()
{
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    // On failure both stay -1, so Ok() is false and the destructor closes nothing.
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) master_ = slave_ = -1;
    if (master_ < 0) return;
    // Started programs must not inherit these descriptors; the copies dup2 makes on 0 to 2 lack
    // the flag and survive exec.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

TPseudoTerminal::~TPseudoTerminal()
{
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void TPseudoTerminal::BecomeControllingTerminal()
{
    close(master_);
    // Must come before TIOCSCTTY: only a session leader without a terminal can take one.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave_, fd);
    // A slave_ of 0 to 2 is itself a standard stream and must stay open.
    if (slave_ > 2) close(slave_);
}

void TPseudoTerminal::Type(const std::string& text)
{
    [[maybe_unused]] auto n = write(master_, text.data(), text.size());
}

termios TPseudoTerminal::Modes() const
{
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

void TPseudoTerminal::Drain(int ms)
{
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        output_.append(buffer, static_cast<std::size_t>(n));
        // Only the first poll waits; later rounds take what is already there.
        ms = 0;
    }
}

bool TPseudoTerminal::WaitForModes(const std::function<bool(const termios&)>& test, std::chrono::seconds limit)
{
    // Mode changes give no event to wait for: look again after each burst of output or
    // every 20 ms (real programs, real time).
    const auto end = Clock::now() + limit;
    while (!test(Modes())) {
        if (Clock::now() > end) return false;
        Drain(20);
    }
    return true;
}

bool TPseudoTerminal::WaitForOutput(const std::string& text, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    // Searches everything since the start, so text printed before the call counts.
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() > end) return false;
        Drain(100);
    }
    return true;
}

const std::string& TPseudoTerminal::Output()
{
    Drain(0);
    return output_;
}

// With just one of the two flags set, neither Cooked nor Raw holds.
bool Cooked(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

bool Raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

bool SameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

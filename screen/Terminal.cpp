/*
 * Reads keys from standard input without blocking and switches a terminal there out of line mode
 * while it does. StartTerminalKeys saves the modes and sets raw ones, ReadTerminalKeys polls,
 * reads and hands each key to the caller, and StopTerminalKeys puts the saved modes back. RawMode
 * and Saved are shared with the signal handler, which restores the terminal before the program
 * ends.
 */
#include "screen/Terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "screen/KeyFilter.h"

namespace {

bool Reading = false;   // standard input is being read for keys
bool Ended = false;     // a pipe or file reached its end
bool IsTerminal = false;
termios Saved{};
volatile sig_atomic_t RawMode = 0;
// The process that switched the terminal; forked children leave it alone.
pid_t Owner = 0;

TKeyFilter Filter;

void RestoreTerminal()
{
    if (RawMode && getpid() == Owner) {
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
        RawMode = 0;
    }
}

void OnTermination(int sig)
{
    RestoreTerminal(); // async-signal-safe
    // The signal is blocked while its handler runs, so the raised one arrives after the return and
    // ends the program by the default action.
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void StartTerminalKeys()
{
    Reading = true;
    Ended = false;
    Filter = TKeyFilter{};
    IsTerminal = isatty(STDIN_FILENO) == 1;
    // Without the RawMode test a second start would save the raw modes as the ones to give back.
    if (IsTerminal && !RawMode && tcgetattr(STDIN_FILENO, &Saved) == 0) {
        termios raw = Saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_iflag &= ~(ICRNL | INLCR); // Return gives 13
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
            Owner = getpid();
            RawMode = 1;
        }
    }
}

void StopTerminalKeys()
{
    RestoreTerminal();
    Reading = false;
}

bool TerminalKeysLive() { return Reading && !Ended; }

void WaitTerminalKeys(int ms)
{
    if (!TerminalKeysLive()) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    poll(&p, 1, ms);
}

void ReadTerminalKeys(const std::function<void(char)>& onKey)
{
    while (TerminalKeysLive()) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int r = poll(&p, 1, 0);
        // POLLHUP alone still leads to a read, since only the read shows that a closed pipe has
        // reached its end.
        if (r <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
        unsigned char buffer[256];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            // End of a pipe or file; a terminal in raw mode never reports one.
            if (!IsTerminal) Ended = true;
            break;
        }
        std::string keys;
        for (ssize_t i = 0; i < n; ++i)
            if (IsTerminal) Filter.Feed(buffer[i], keys);
            else keys += char(buffer[i]); // a pipe: every byte is a key
        for (char c : keys) onKey(c);
    }
    if (IsTerminal) {
        std::string keys;
        Filter.Flush(keys);
        for (char c : keys) onKey(c);
    }
}

void InstallTerminationHandlers()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current{};
        if (sigaction(sig, nullptr, &current) != 0) continue;
        // An ignored signal stays ignored too, such as SIGHUP under nohup.
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction handler{};
        handler.sa_handler = OnTermination;
        sigemptyset(&handler.sa_mask);
        sigaction(sig, &handler, nullptr);
    }
}

#include "screen/TerminalKeys.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "screen/KeyFilter.h"
#include "system/AlternateStack.h"

namespace {

bool Reading = false;   // standard input is being read for keys
bool Ended = false;     // a pipe or file reached its end, or the terminal hung up
bool IsTerminal = false;
bool HaveSaved = false;
termios Saved{};        // the modes to give back
volatile sig_atomic_t RawMode = 0;   // the terminal is in this program's raw mode
volatile sig_atomic_t Continued = 0; // SIGCONT came: the shell may have changed the modes
// The process that switched the terminal; forked children leave it alone.
pid_t Owner = 0;

TKeyFilter Filter;

// Whether the terminal may be used now without being stopped: this process group is in
// the foreground, or the terminal is not the controlling one, where no job control applies.
// Async-signal-safe.
bool InForeground()
{
    const int saved = errno;
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    const bool foreground = group == -1 ? errno == ENOTTY : group == getpgrp();
    errno = saved;
    return foreground;
}

// Sets the modes without ever being stopped for it: SIGTTOU is held back, so losing the
// foreground between the check and the call cannot freeze the program. Async-signal-safe.
void SetModes(const termios& modes)
{
    const int saved = errno;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = saved;
}

// Async-signal-safe.
void RestoreTerminal()
{
    if (!RawMode || getpid() != Owner) return;
    RawMode = 0;
    // In the background the shell owns the terminal and has set its own modes.
    if (InForeground()) SetModes(Saved);
}

void TakeTerminal()
{
    termios now;
    if (tcgetattr(STDIN_FILENO, &now) != 0) return;
    // Modes still in raw form were left by this program (a stop the shell did not tidy
    // up after): the ones saved first stay the ones to give back.
    if (!HaveSaved || (now.c_lflag & (ICANON | ECHO)) != 0) Saved = now;
    HaveSaved = true;
    termios raw = Saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_iflag &= ~(ICRNL | INLCR); // Return gives 13
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    Owner = getpid();
    std::atomic_signal_fence(std::memory_order_seq_cst); // Saved before the flag
    RawMode = 1;
    SetModes(raw);
    // Sent to the background in the meantime: give the modes back at once.
    if (!InForeground()) RestoreTerminal();
}

// Takes the terminal while in the foreground and lets it go in the background. True when
// keys may be read from standard input now.
bool FollowForeground()
{
    if (!IsTerminal) return true;
    if (Continued) {
        Continued = 0;
        RawMode = 0; // take the modes again: the shell may have reset them while stopped
    }
    if (!InForeground()) {
        RawMode = 0; // the shell took the terminal back along with its modes
        return false;
    }
    if (!RawMode) TakeTerminal();
    return true;
}

void OnTermination(int sig)
{
    RestoreTerminal();
    signal(sig, SIG_DFL);
    raise(sig); // delivered once the handler returns: the program ends by the signal
}

void InstallStopHandler();

void OnStop(int)
{
    const int saved = errno;
    RestoreTerminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP); // stops here until continued
    InstallStopHandler();
    errno = saved;
}

void OnContinue(int) { Continued = 1; }

// Installs handler for sig unless someone else already handles or ignores it.
void InstallIfDefault(int sig, void (*handler)(int), int flags)
{
    struct sigaction current{};
    if (sigaction(sig, nullptr, &current) != 0) return;
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) return;
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void InstallStopHandler() { InstallIfDefault(SIGTSTP, OnStop, SA_RESTART); }

} // namespace

void StartTerminalKeys()
{
    Reading = true;
    Ended = false;
    Filter = TKeyFilter{};
    IsTerminal = isatty(STDIN_FILENO) == 1;
    FollowForeground();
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
    // In the background waiting input belongs to the shell: sleep instead of watching it.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (FollowForeground()) poll(&p, 1, ms);
    else poll(nullptr, 0, ms);
}

void ReadTerminalKeys(const std::function<void(char)>& onKey)
{
    while (TerminalKeysLive() && FollowForeground()) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int r = poll(&p, 1, 0);
        if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
        unsigned char buffer[256];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            // End of a pipe or file, or a terminal that hung up; a terminal in raw mode
            // otherwise only reads nothing when nothing is waiting.
            if (!IsTerminal || n < 0 || (p.revents & (POLLHUP | POLLERR))) Ended = true;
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
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) InstallIfDefault(sig, OnTermination, 0);
    UseAlternateStack();
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) InstallIfDefault(sig, OnTermination, SA_ONSTACK);
    InstallStopHandler();
    InstallIfDefault(SIGCONT, OnContinue, SA_RESTART);
}

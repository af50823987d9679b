#include "outside/Supervisor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "outside/Process.h"

namespace {

constexpr int RelayIn = 3; // the supervisor's end of the program's standard error
constexpr int RelayLine = 1024;

volatile sig_atomic_t Program = 0;

// The group is the supervisor, the program and whatever the program started. Without a
// group of its own (never expected) only the program is ended, never the engine's group.
[[noreturn]] void EndGroup(int)
{
    if (getpgrp() == getpid()) kill(0, SIGKILL);
    if (Program > 0) kill(Program, SIGKILL);
    _exit(1);
}

void SetHandler(int sig, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// Handlers and ignored signals of the engine must not carry over into this process.
void DefaultSignals()
{
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) SetHandler(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void CloseFrom(int first)
{
    if (close_range(static_cast<unsigned>(first), ~0u, 0) == 0) return;
    for (int fd = first; fd < 65536; ++fd) close(fd);
}

void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // nobody reads the engine's standard error: the text is lost
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void RunProgram(const TSupervisorPlan& plan, pid_t supervisor, int errorOut)
{
    DefaultSignals();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != supervisor) _exit(127);
    // Out of the way of 0..2 first, in case the engine runs without some of them.
    const int in = fcntl(plan.Input, F_DUPFD, 10);
    const int out = fcntl(plan.Output, F_DUPFD, 10);
    const int err = fcntl(errorOut, F_DUPFD, 10);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    CloseFrom(3);
    const rlimit cpu{static_cast<rlim_t>(plan.Limits->CpuSeconds), static_cast<rlim_t>(plan.Limits->CpuSeconds + 5)};
    const rlimit space{static_cast<rlim_t>(plan.Limits->AddressSpace), static_cast<rlim_t>(plan.Limits->AddressSpace)};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
    // A sanitizer build's own programs reserve terabytes of address space: no limit there.
    setrlimit(RLIMIT_AS, &space);
#else
    (void)space;
#endif
    execve(plan.Argv[0], plan.Argv, plan.Env);
    _exit(127);
}

void NoteChild(int) {} // only cuts the relay's wait short

// Copies the program's standard error to the engine's, a prefix before every line. A line
// longer than the buffer is cut into several prefixed lines. Returns when the program has
// ended (true; what it wrote before is passed on) or has closed its standard error (false),
// whichever comes first: something the program started may keep standard error open.
bool Relay(const TSupervisorPlan& plan, pid_t program, const sigset_t& waiting)
{
    char line[RelayLine + 1];
    const int start = plan.PrefixLength;
    std::memcpy(line, plan.Prefix, static_cast<std::size_t>(start));
    int used = start;
    char chunk[4096];
    bool ended = false;
    for (bool last = false; !last;) {
        ended = ended || waitpid(program, nullptr, WNOHANG) == program;
        last = ended; // after the end, one more look at what is already written
        pollfd p{RelayIn, POLLIN, 0};
        const timespec now{0, 0};
        const int ready = ppoll(&p, 1, ended ? &now : nullptr, &waiting);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = read(RelayIn, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            line[used++] = chunk[i];
            if (chunk[i] == '\n' || used == RelayLine) {
                if (chunk[i] != '\n') line[used++] = '\n';
                WriteAll(STDERR_FILENO, line, static_cast<std::size_t>(used));
                used = start;
            }
        }
    }
    if (used > start) {
        line[used++] = '\n';
        WriteAll(STDERR_FILENO, line, static_cast<std::size_t>(used));
    }
    return ended;
}

} // namespace

void Supervise(const TSupervisorPlan& plan)
{
    setpgid(0, 0);
    prctl(PR_SET_NAME, "arena-seat"); // how it shows in ps and top
    DefaultSignals();
    SetHandler(SIGPIPE, SIG_IGN);
    // Not the terminal's foreground group: with "stty tostop" a write to the terminal
    // would stop the relay instead of passing the text on.
    SetHandler(SIGTTOU, SIG_IGN);
    SetHandler(SIGTERM, EndGroup);
    // The engine's end, by any cause, sends SIGTERM here; an engine already gone is caught
    // by the parent check.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != plan.Engine) EndGroup(0);

    // The end of the program is noticed in the relay's wait: SIGCHLD is let in only there.
    SetHandler(SIGCHLD, NoteChild);
    sigset_t childSignal, waiting;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &waiting);

    int errors[2];
    if (pipe(errors) != 0) EndGroup(0);
    const pid_t self = getpid();
    const pid_t program = fork();
    if (program < 0) EndGroup(0);
    if (program == 0) RunProgram(plan, self, errors[1]);
    Program = program;
    // Only standard error and the relay stay open here: the engine keeps the program's
    // input and output to itself, so it sees them close when the program ends.
    if (errors[0] != RelayIn && dup2(errors[0], RelayIn) < 0) EndGroup(0);
    CloseFrom(RelayIn + 1);
    close(STDIN_FILENO);
    close(STDOUT_FILENO);

    // When the program ends, all it started ends with it. A program that closed its standard
    // error is waited for.
    if (!Relay(plan, program, waiting))
        while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
        }
    EndGroup(0);
}

#include "outside/Supervisor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

#include "outside/Process.h"

namespace {

constexpr int RelayIn = 3; // the supervisor's end of the program's standard error
constexpr int StatusOut = 4; // the program's wait status for the engine
constexpr int ErrorFile = 5; // the program's standard error as a file, when there is one
constexpr int RelayLine = 1024;

volatile sig_atomic_t Program = 0;
int ProgramStatus = 0;
bool Reaped = false;
int ErrorTarget = STDERR_FILENO;
const TSupervisorPlan* Plan = nullptr;

void Nap() { const timespec t{0, 2000000}; nanosleep(&t, nullptr); }

// Reads the decimal numbers of a file (a children list or cgroup.procs) and kills each.
// Returns how many it found.
int KillListed(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[4096];
    int found = 0;
    long pid = 0;
    bool digits = false;
    for (ssize_t n; (n = read(fd, text, sizeof text)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = pid * 10 + (text[i] - '0');
                digits = true;
            } else if (digits) {
                if (pid != getpid()) kill(static_cast<pid_t>(pid), SIGKILL), ++found;
                pid = 0;
                digits = false;
            }
        }
    if (digits && pid != getpid()) kill(static_cast<pid_t>(pid), SIGKILL), ++found;
    close(fd);
    return found;
}

// Kills every descendant: direct children first; as each dies, what it started comes back
// to this subreaper and is a direct child on the next round.
void EndDescendants()
{
    char children[64] = "/proc/self/task/";
    char digits[24];
    int length = 0;
    for (long pid = getpid(); pid > 0; pid /= 10) digits[length++] = static_cast<char>('0' + pid % 10);
    char* end = children + std::strlen(children);
    while (length > 0) *end++ = digits[--length];
    std::memcpy(end, "/children", 10);
    for (int round = 0; round < 10000; ++round) {
        KillListed(children);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) break;
        Nap();
    }
}

// A pids group empties once the sandbox's processes are gone; then it can be removed.
void EndControlGroup()
{
    if (Plan == nullptr || Plan->Group[0] == '\0') return;
    for (int round = 0; round < 2500 && rmdir(Plan->Group) != 0 && errno == EBUSY; ++round) {
        KillListed(Plan->GroupProcs);
        Nap();
    }
}

// The group is the supervisor, the program and whatever the program started. Without a
// group of its own (never expected) only the program is ended, never the engine's group.
[[noreturn]] void EndGroup(int)
{
    if (Program > 0) kill(Program, SIGKILL);
    EndDescendants();
    EndControlGroup();
    if (getpgrp() == getpid()) kill(0, SIGKILL);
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

void SetLimit(int resource, unsigned long long value)
{
    const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    setrlimit(resource, &limit);
}

// Joins the pids group: the pid in decimal into its cgroup.procs.
bool JoinGroup(const char* procs)
{
    if (procs[0] == '\0') return true;
    char text[24];
    int length = 0;
    char digits[24];
    for (long pid = getpid(); pid > 0; pid /= 10) digits[length++] = static_cast<char>('0' + pid % 10);
    for (int i = 0; i < length; ++i) text[i] = digits[length - 1 - i];
    const int fd = open(procs, O_WRONLY | O_CLOEXEC);
    const bool joined = fd >= 0 && write(fd, text, static_cast<std::size_t>(length)) == length;
    if (fd >= 0) close(fd);
    return joined;
}

// In a sandbox the program gets its input and output through arena-seat-init on
// descriptor 3; bwrap itself sees only /dev/null. Otherwise they are 0 and 1 directly.
[[noreturn]] void RunProgram(const TSupervisorPlan& plan, pid_t supervisor, int errorOut, int courier)
{
    DefaultSignals();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != supervisor) _exit(127);
    if (!JoinGroup(plan.GroupProcs)) _exit(127);
    // Out of the way of 0..3 first, in case the engine runs without some of them.
    const int err = fcntl(errorOut, F_DUPFD, 10);
    int in, out, extra = -1;
    if (plan.Sandboxed) {
        in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        out = open("/dev/null", O_WRONLY | O_CLOEXEC);
        extra = fcntl(courier, F_DUPFD, 10);
        in = fcntl(in, F_DUPFD, 10);
        out = fcntl(out, F_DUPFD, 10);
        if (extra < 0 || dup2(extra, 3) < 0) _exit(127);
    } else {
        in = fcntl(plan.Input, F_DUPFD, 10);
        out = fcntl(plan.Output, F_DUPFD, 10);
        if (plan.Folder[0] != '\0' && chdir(plan.Folder) != 0) _exit(127);
    }
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    CloseFrom(plan.Sandboxed ? 4 : 3);
    SetLimit(RLIMIT_CPU, static_cast<unsigned long long>(plan.Limits->CpuSeconds));
    SetLimit(RLIMIT_FSIZE, plan.Limits->FileSize);
#ifndef __SANITIZE_ADDRESS__
    // A sanitizer build's own programs reserve terabytes of address space: no limit there.
    SetLimit(RLIMIT_AS, plan.Limits->AddressSpace);
#endif
    execve(plan.Argv[0], plan.Argv, plan.Env);
    _exit(127);
}

// Hands the program's input and output to arena-seat-init in the sandbox.
void SendLink(int courier, int input, int output)
{
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    std::memset(control, 0, sizeof control);
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {input, output};
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    while (sendmsg(courier, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

void NoteChild(int) {} // only cuts the relay's wait short

// Copies the program's standard error to the engine's, a prefix before every line. A line
// longer than the buffer is cut into several prefixed lines. Returns when the program has
// ended (true; what it wrote before is passed on) or has closed its standard error (false),
// whichever comes first: something the program started may keep standard error open.
bool Relay(const TSupervisorPlan& plan, pid_t program, const sigset_t& waiting)
{
    char line[RelayLine + 1];
    // A file of its own needs no prefix: every line there is the program's.
    const int start = plan.ErrorOut >= 0 ? 0 : plan.PrefixLength;
    std::memcpy(line, plan.Prefix, static_cast<std::size_t>(start));
    int used = start;
    char chunk[4096];
    bool ended = false;
    for (bool last = false; !last;) {
        if (!ended && waitpid(program, &ProgramStatus, WNOHANG) == program) ended = Reaped = true;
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
                WriteAll(ErrorTarget, line, static_cast<std::size_t>(used));
                used = start;
            }
        }
    }
    if (used > start) {
        line[used++] = '\n';
        WriteAll(ErrorTarget, line, static_cast<std::size_t>(used));
    }
    return ended;
}

} // namespace

void Supervise(const TSupervisorPlan& plan)
{
    setpgid(0, 0);
    prctl(PR_SET_NAME, "arena-seat"); // how it shows in ps and top
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    Plan = &plan;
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
    int courier[2] = {-1, -1};
    if (plan.Sandboxed && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, courier) != 0) EndGroup(0);
    const pid_t self = getpid();
    const pid_t program = fork();
    if (program < 0) EndGroup(0);
    if (program == 0) RunProgram(plan, self, errors[1], courier[1]);
    Program = program;
    if (plan.Sandboxed) SendLink(courier[0], plan.Input, plan.Output);
    // Only standard error and the relay stay open here: the engine keeps the program's
    // input and output to itself, so it sees them close when the program ends.
    // Out of the way first, so no descriptor is overwritten before it is moved.
    const int relay = fcntl(errors[0], F_DUPFD, 10);
    const int status = fcntl(plan.Status, F_DUPFD, 10);
    const int errorFile = plan.ErrorOut >= 0 ? fcntl(plan.ErrorOut, F_DUPFD, 10) : -1;
    if (relay < 0 || status < 0 || dup2(relay, RelayIn) < 0 || dup2(status, StatusOut) < 0) EndGroup(0);
    if (errorFile >= 0) {
        if (dup2(errorFile, ErrorFile) < 0) EndGroup(0);
        ErrorTarget = ErrorFile;
    }
    CloseFrom(ErrorFile + 1);
    close(STDIN_FILENO);
    close(STDOUT_FILENO);

    // When the program ends, all it started ends with it. A program that closed its standard
    // error is waited for.
    if (!Relay(plan, program, waiting))
        while (!Reaped) {
            if (waitpid(program, &ProgramStatus, 0) == program) Reaped = true;
            else if (errno != EINTR) break;
        }
    // The engine learns how the program ended; the write is atomic, the pipe empty.
    if (Reaped) {
        const ssize_t written = write(StatusOut, &ProgramStatus, sizeof ProgramStatus);
        (void)written;
    }
    EndGroup(0);
}

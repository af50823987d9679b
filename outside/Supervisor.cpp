#include "outside/Supervisor.h"

#include <algorithm>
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

#include "outside/KeptFolder.h"
#include "outside/PassDescriptors.h"
#include "outside/SeatGroup.h"
#include "outside/VisibleText.h"
#include "outside/Process.h"
#include "system/SysCalls.h"

namespace {

constexpr int RelayIn = 3; // the supervisor's end of the program's standard error
constexpr int StatusOut = 4; // the program's wait status for the engine
constexpr int ErrorFile = 5; // the program's standard error as a file, when there is one
constexpr int KeptFd = 6; // the sandbox's folder
constexpr int RelayLine = 1024;

volatile sig_atomic_t Program = 0;
int ProgramStatus = 0;
bool Reaped = false;
int ErrorTarget = STDERR_FILENO;
const TSupervisorPlan* Plan = nullptr;
int KeptFrom = -1; // the sandbox's folder, open, to keep what is in it
long ErrorDropped = 0;

void Nap() { const timespec t{0, 2000000}; Sys.Sleep(&t); }

// Reads the decimal numbers of a file (a children list or cgroup.procs) and kills each.
// Returns how many it found.
int KillListed(const char* path)
{
    const int fd = Sys.Open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[4096];
    int found = 0;
    long pid = 0;
    bool digits = false;
    for (ssize_t n; (n = Sys.Read(fd, text, sizeof text)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = pid * 10 + (text[i] - '0');
                digits = true;
            } else if (digits) {
                if (pid != Sys.GetPid()) Sys.Kill(static_cast<pid_t>(pid), SIGKILL), ++found;
                pid = 0;
                digits = false;
            }
        }
    if (digits && pid != Sys.GetPid()) Sys.Kill(static_cast<pid_t>(pid), SIGKILL), ++found;
    Sys.Close(fd);
    return found;
}

// Kills every descendant: direct children first; as each dies, what it started comes back
// to this subreaper and is a direct child on the next round.
void EndDescendants()
{
    char children[64] = "/proc/self/task/";
    char digits[24];
    int length = 0;
    for (long pid = Sys.GetPid(); pid > 0; pid /= 10) digits[length++] = static_cast<char>('0' + pid % 10);
    char* end = children + std::strlen(children);
    while (length > 0) *end++ = digits[--length];
    std::memcpy(end, "/children", 10);
    for (int round = 0; round < 10000; ++round) {
        KillListed(children);
        while (Sys.WaitPid(-1, nullptr, WNOHANG) > 0) {
        }
        if (Sys.WaitPid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) break;
        Nap();
    }
}

// A control group empties once the sandbox's processes are gone; then it can be removed.
void EndControlGroup()
{
    if (Plan == nullptr) return;
    for (int g = 0; Plan->GroupFolders[g] != nullptr; ++g)
        for (int round = 0; round < 2500 && Sys.RemoveFolder(Plan->GroupFolders[g]) != 0 && errno == EBUSY; ++round) {
            KillListed(Plan->GroupProcs[g]);
            Nap();
        }
}

void WriteAll(int fd, const char* data, std::size_t size);

// Appends the decimal digits of value at `at`; returns the new end.
char* Decimal(char* at, long value)
{
    char digits[24];
    int length = 0;
    do digits[length++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) > 0);
    while (length > 0) *at++ = digits[--length];
    return at;
}

// One line after the program's own: prefix, text, a number, more text.
void Notice(const char* text, long number, const char* more)
{
    char line[512];
    char* at = line;
    if (ErrorTarget == STDERR_FILENO) {
        std::memcpy(at, Plan->Prefix, static_cast<std::size_t>(Plan->PrefixLength));
        at += Plan->PrefixLength;
    }
    at = std::strcpy(at, text) + std::strlen(text);
    at = Decimal(at, number);
    at = std::strcpy(at, more) + std::strlen(more);
    *at++ = '\n';
    WriteAll(ErrorTarget, line, static_cast<std::size_t>(at - line));
}

// What the program wrote in its folder stays for its author: copied out of the sandbox,
// or, without one, cleared of what no author needs and what could trap the next run.
void KeepFolder()
{
    if (Plan == nullptr || Plan->Folder[0] == '\0') return;
    const TKeptCount count = KeptFrom >= 0 ? CopyKeptFolder(KeptFrom, Plan->Folder, Plan->Limits->Files)
                                           : PruneKeptFolder(Plan->Folder, Plan->Limits->Files);
    if (KeptFrom >= 0) Sys.Close(KeptFrom);
    KeptFrom = -1;
    if (count.Dropped > 0)
        Notice("arena: ", count.Dropped, " entries of its folder not kept (links, pipes, sockets, devices, or past the file limit)");
}

// The group is the supervisor, the program and whatever the program started. Without a
// group of its own (never expected) only the program is ended, never the engine's group.
[[noreturn]] void EndGroup(int)
{
    // The engine's SIGTERM must not cut the folder's copy short when the end has begun.
    Sys.BlockSignal(SIGTERM, true);
    if (Program > 0) Sys.Kill(Program, SIGKILL);
    EndDescendants();
    EndControlGroup();
    if (ErrorDropped > 0) Notice("arena: ", ErrorDropped, " more bytes of standard error dropped (at most 1 MiB a run)");
    ErrorDropped = 0;
    KeepFolder();
    if (Sys.GetProcessGroup() == Sys.GetPid()) Sys.Kill(0, SIGKILL);
    _exit(1);
}

// Handlers and ignored signals of the engine must not carry over into this process.
void DefaultSignals()
{
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) Sys.Signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    Sys.SignalMask(SIG_SETMASK, &none, nullptr);
}

void CloseFrom(int first)
{
    if (Sys.CloseRange(static_cast<unsigned>(first), ~0u, 0) == 0) return;
    for (int fd = first; fd < 65536; ++fd) Sys.Close(fd);
}

void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = Sys.Write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // nobody reads the engine's standard error: the text is lost
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SetLimit(int resource, unsigned long long value)
{
    const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    Sys.SetLimit(resource, &limit);
}

// Joins the seat's control group: the pid in decimal into each cgroup.procs.
bool JoinGroup(const char* const* procs)
{
    char text[24];
    const int length = static_cast<int>(Decimal(text, Sys.GetPid()) - text);
    for (int g = 0; procs[g] != nullptr; ++g) {
        const int fd = Sys.Open(procs[g], O_WRONLY | O_CLOEXEC);
        const bool joined = fd >= 0 && Sys.Write(fd, text, static_cast<std::size_t>(length)) == length;
        if (fd >= 0) Sys.Close(fd);
        if (!joined) return false;
    }
    return true;
}

// Whether the seat as a whole has used up its CPU time, all its processes together.
bool CpuSpent(const TSupervisorPlan& plan)
{
    const long long used = SeatGroupCpuTime(plan.CpuUsage, plan.UsageInMicroseconds);
    const long long unit = plan.UsageInMicroseconds ? 1000000LL : 1000000000LL;
    return used >= 0 && used >= plan.Limits->CpuSeconds * unit;
}

// In a sandbox the program gets its input and output through arena-seat-init on
// descriptor 3; bwrap itself sees only /dev/null. Otherwise they are 0 and 1 directly.
[[noreturn]] void RunProgram(const TSupervisorPlan& plan, pid_t supervisor, int errorOut, int courier)
{
    DefaultSignals();
    Sys.ProcessControl(PR_SET_PDEATHSIG, SIGKILL);
    if (Sys.GetParentPid() != supervisor) _exit(127);
    if (!JoinGroup(plan.GroupProcs)) _exit(127);
    // Out of the way of 0..3 first, in case the engine runs without some of them.
    const int err = Sys.Fcntl(errorOut, F_DUPFD, 10);
    int in, out, extra = -1;
    if (plan.Sandboxed) {
        in = Sys.Open("/dev/null", O_RDONLY | O_CLOEXEC);
        out = Sys.Open("/dev/null", O_WRONLY | O_CLOEXEC);
        extra = Sys.Fcntl(courier, F_DUPFD, 10);
        in = Sys.Fcntl(in, F_DUPFD, 10);
        out = Sys.Fcntl(out, F_DUPFD, 10);
        if (extra < 0 || Sys.Dup2(extra, 3) < 0) _exit(127);
    } else {
        in = Sys.Fcntl(plan.Input, F_DUPFD, 10);
        out = Sys.Fcntl(plan.Output, F_DUPFD, 10);
        if (plan.Folder[0] != '\0' && Sys.ChangeFolder(plan.Folder) != 0) _exit(127);
    }
    if (in < 0 || out < 0 || err < 0 || Sys.Dup2(in, 0) < 0 || Sys.Dup2(out, 1) < 0 || Sys.Dup2(err, 2) < 0) _exit(127);
    CloseFrom(plan.Sandboxed ? 4 : 3);
    const long cpu = plan.Limits->ProcessCpuSeconds > 0 ? plan.Limits->ProcessCpuSeconds : plan.Limits->CpuSeconds;
    SetLimit(RLIMIT_CPU, static_cast<unsigned long long>(cpu));
    SetLimit(RLIMIT_FSIZE, plan.Limits->FileSize);
#ifndef __SANITIZE_ADDRESS__
    // A sanitizer build's own programs reserve terabytes of address space: no limit there.
    SetLimit(RLIMIT_AS, plan.Limits->AddressSpace);
#endif
    Sys.Execve(plan.Argv[0], plan.Argv, plan.Env);
    _exit(127);
}

void NoteChild(int) {} // only cuts the relay's wait short

// Copies the program's standard error to the engine's, a prefix before every line, as
// text (VisibleText.h) and at most ErrorCap bytes. A line longer than the buffer is cut into
// several prefixed lines. Every second the seat's CPU time is looked at; a seat past its
// limit is ended as if by SIGXCPU. Returns when the program has ended (true; what it wrote
// before is passed on) or has closed its standard error (false), whichever comes first:
// something the program started may keep standard error open.
bool Relay(const TSupervisorPlan& plan, pid_t program, const sigset_t& waiting)
{
    char line[RelayLine + 16];
    // A file of its own needs no prefix: every line there is the program's.
    const int start = plan.ErrorOut >= 0 ? 0 : plan.PrefixLength;
    std::memcpy(line, plan.Prefix, static_cast<std::size_t>(start));
    int used = start;
    unsigned char held = 0;
    long passed = 0;
    char chunk[4096];
    bool ended = false;
    const timespec second{1, 0};
    long long checked = 0; // the whole second of the clock when last looked at
    for (bool last = false; !last;) {
        if (!ended && Sys.WaitPid(program, &ProgramStatus, WNOHANG) == program) ended = Reaped = true;
        // The group's CPU time once a second, not at every chunk of a flood of text.
        const auto now = static_cast<long long>(Sys.MonotonicSeconds());
        const bool due = now > checked;
        if (due) checked = now;
        if (!ended && due && CpuSpent(plan)) {
            Sys.Kill(program, SIGKILL);
            while (Sys.WaitPid(program, nullptr, 0) < 0 && errno == EINTR) {
            }
            ProgramStatus = SIGXCPU; // a wait status: ended by that signal
            ended = Reaped = true;
        }
        last = ended; // after the end, one more look at what is already written
        pollfd p{RelayIn, POLLIN, 0};
        const timespec none{0, 0};
        const int ready = Sys.PollMasked(&p, 1, ended ? &none : plan.CpuUsage[0] != '\0' ? &second : nullptr, &waiting);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && !ended) continue;
        if (ready <= 0) break;
        const ssize_t n = Sys.Read(RelayIn, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past the cap the text is only counted.
        const ssize_t room = static_cast<ssize_t>(std::min<long>(n, ErrorCap - passed));
        ErrorDropped += n - room;
        passed += room;
        for (ssize_t i = 0; i < room; ++i) {
            used = AppendVisible(line, used, static_cast<unsigned char>(chunk[i]), held);
            if (chunk[i] == '\n' || used >= RelayLine) {
                if (chunk[i] != '\n') line[used++] = '\n';
                WriteAll(ErrorTarget, line, static_cast<std::size_t>(used));
                used = start;
            }
        }
    }
    if (held != 0) line[used++] = static_cast<char>(held);
    if (used > start) {
        line[used++] = '\n';
        WriteAll(ErrorTarget, line, static_cast<std::size_t>(used));
    }
    return ended;
}

} // namespace

void Supervise(const TSupervisorPlan& plan)
{
    Sys.SetProcessGroup(0, 0);
    Sys.ProcessControl(PR_SET_NAME, reinterpret_cast<unsigned long>("arena-seat")); // how it shows in ps and top
    Sys.ProcessControl(PR_SET_CHILD_SUBREAPER, 1);
    Plan = &plan;
    DefaultSignals();
    Sys.Signal(SIGPIPE, SIG_IGN);
    // Not the terminal's foreground group: with "stty tostop" a write to the terminal
    // would stop the relay instead of passing the text on.
    Sys.Signal(SIGTTOU, SIG_IGN);
    Sys.Signal(SIGTERM, EndGroup);
    // The engine's end, by any cause, sends SIGTERM here; an engine already gone is caught
    // by the parent check.
    Sys.ProcessControl(PR_SET_PDEATHSIG, SIGTERM);
    if (Sys.GetParentPid() != plan.Engine) EndGroup(0);

    // The end of the program is noticed in the relay's wait: SIGCHLD is let in only there.
    Sys.Signal(SIGCHLD, NoteChild);
    sigset_t childSignal, waiting;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    Sys.SignalMask(SIG_BLOCK, &childSignal, &waiting);

    int errors[2];
    if (Sys.Pipe(errors) != 0) EndGroup(0);
    int courier[2] = {-1, -1};
    if (plan.Sandboxed && Sys.SocketPair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, courier) != 0) EndGroup(0);
    const pid_t self = Sys.GetPid();
    const pid_t program = Sys.Fork();
    if (program < 0) EndGroup(0);
    if (program == 0) RunProgram(plan, self, errors[1], courier[1]);
    Program = program;
    if (plan.Sandboxed) {
        // The program's input and output go to arena-seat-init in the sandbox.
        const int link[2] = {plan.Input, plan.Output};
        SendDescriptors(courier[0], link, 2);
        // Only the sandbox holds the other end now: a sandbox that fails before its folder
        // is handed back closes it, and the wait ends.
        Sys.Close(courier[1]);
        if (!ReceiveDescriptors(courier[0], &KeptFrom, 1)) KeptFrom = -1;
        Sys.Close(courier[0]);
    }
    // Only standard error and the relay stay open here: the engine keeps the program's
    // input and output to itself, so it sees them close when the program ends.
    // Out of the way first, so no descriptor is overwritten before it is moved.
    const int relay = Sys.Fcntl(errors[0], F_DUPFD, 10);
    const int status = Sys.Fcntl(plan.Status, F_DUPFD, 10);
    const int errorFile = plan.ErrorOut >= 0 ? Sys.Fcntl(plan.ErrorOut, F_DUPFD, 10) : -1;
    if (relay < 0 || status < 0 || Sys.Dup2(relay, RelayIn) < 0 || Sys.Dup2(status, StatusOut) < 0) EndGroup(0);
    const int kept = KeptFrom >= 0 ? Sys.Fcntl(KeptFrom, F_DUPFD, 10) : -1;
    KeptFrom = -1;
    if (errorFile >= 0) {
        if (Sys.Dup2(errorFile, ErrorFile) < 0) EndGroup(0);
        ErrorTarget = ErrorFile;
    }
    if (errorFile < 0) Sys.Close(ErrorFile);
    if (kept >= 0 && Sys.Dup2(kept, KeptFd) >= 0) KeptFrom = KeptFd;
    else Sys.Close(KeptFd);
    CloseFrom(KeptFd + 1);
    Sys.Close(STDIN_FILENO);
    Sys.Close(STDOUT_FILENO);

    // When the program ends, all it started ends with it. A program that closed its standard
    // error is waited for.
    if (!Relay(plan, program, waiting))
        while (!Reaped) {
            if (Sys.WaitPid(program, &ProgramStatus, 0) == program) Reaped = true;
            else if (errno != EINTR) break;
        }
    // The engine learns how the program ended; the write is atomic, the pipe empty.
    if (Reaped) {
        const ssize_t written = Sys.Write(StatusOut, &ProgramStatus, sizeof ProgramStatus);
        (void)written;
    }
    EndGroup(0);
}

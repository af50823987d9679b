#include "outside/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "outside/Protocol.h"
#include "outside/Sandbox.h"
#include "outside/SeatGroup.h"
#include "outside/ShellCommand.h"
#include "outside/Supervisor.h"
#include "system/Ending.h"
#include "system/SysCalls.h"

extern char** environ;

namespace {

// Text the program has not read yet is kept up to this size; a program that leaves more
// unread has stopped reading and is ended.
constexpr std::size_t MaxUnread = 1 << 20;
constexpr std::size_t ReadChunk = 65536;

class TProcessLink : public TBotLink {
public:
    TProcessLink(pid_t group, int toProgram, int fromProgram, int status)
        : group_(group), to_(toProgram), from_(fromProgram), status_(status)
    {
    }
    ~TProcessLink() override { Close(); }

    bool Send(std::string_view text) override
    {
        if (closed_ || inputGone_) return false;
        unsent_.append(text);
        Flush();
        if (unsent_.size() - sentPart_ > MaxUnread) Close();
        return !closed_;
    }

    TRead ReadLine(std::string& line, TDeadline deadline) override
    {
        for (bool readOnce = false;; readOnce = true) {
            TLineSplitter::TKind kind;
            if (lines_.Next(line, kind)) return kind == TLineSplitter::TKind::Line ? TRead::Line : TRead::TooLong;
            if (closed_ || ended_) return TRead::Closed;
            const auto left = deadline - std::chrono::steady_clock::now();
            if (readOnce && left <= std::chrono::steady_clock::duration::zero()) return TRead::Timeout;
            Wait(std::max(left, std::chrono::steady_clock::duration::zero()));
        }
    }

    void Close() override
    {
        if (group_ > 0) {
            // The supervisor ends everything the program started, then itself; whatever is
            // left in its group after that (a supervisor killed early) is ended here.
            Sys.Kill(group_, SIGTERM);
            Sys.Kill(group_, SIGCONT);
            // Another part of the program may collect the supervisor first; then this finds
            // no child, which is just as well.
            while (Sys.WaitPid(group_, nullptr, 0) < 0 && errno == EINTR) {
            }
            Sys.Kill(-group_, SIGKILL);
            group_ = 0;
        }
        if (to_ >= 0) Sys.Close(to_);
        if (from_ >= 0) Sys.Close(from_);
        to_ = from_ = -1;
        closed_ = true;
        if (status_ >= 0 && !statusRead_) ReadStatus(std::chrono::steady_clock::now());
        if (status_ >= 0) Sys.Close(status_);
        status_ = -1;
    }

    void CloseInput() override
    {
        if (closed_ || inputGone_) return;
        // What is still queued goes out first, as far as the program takes it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (sentPart_ < unsent_.size() && !closed_ && !inputGone_ && std::chrono::steady_clock::now() < deadline)
            Wait(deadline - std::chrono::steady_clock::now());
        Sys.Shutdown(to_, SHUT_WR);
        inputGone_ = true;
    }

    std::string Ending(TDeadline deadline) override
    {
        if (!statusRead_ && status_ >= 0) ReadStatus(deadline);
        return ending_;
    }

private:
    void Flush()
    {
        while (sentPart_ < unsent_.size()) {
            const ssize_t n = Sys.Send(to_, unsent_.data() + sentPart_, unsent_.size() - sentPart_, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sentPart_ += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The program closed its input or ended: its end is for the reader to find,
            // with its status.
            inputGone_ = true;
            return;
        }
        if (sentPart_ == unsent_.size()) {
            unsent_.clear();
            sentPart_ = 0;
        } else if (sentPart_ > MaxUnread) {
            unsent_.erase(0, sentPart_);
            sentPart_ = 0;
        }
    }

    // Waits at most `left` for output of the program (or room for its input) and reads one
    // chunk of what arrived.
    void Wait(std::chrono::steady_clock::duration left)
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd fds[2] = {{from_, POLLIN, 0}, {to_, POLLOUT, 0}};
        const nfds_t count = sentPart_ < unsent_.size() ? 2 : 1;
        const int ready = Sys.PollMasked(fds, count, &timeout, nullptr);
        if (ready <= 0) return; // the deadline, or a signal: the caller looks at the clock
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) Flush();
        if (closed_ || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
        char chunk[ReadChunk];
        const ssize_t n = Sys.Read(from_, chunk, sizeof chunk);
        if (n > 0) lines_.Feed(chunk, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
    }

    // The supervisor writes the program's wait status when the program ends by itself, and
    // closes the pipe without a word when it was ended.
    void ReadStatus(TDeadline deadline)
    {
        int status = 0;
        std::size_t got = 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{status_, POLLIN, 0};
            const int ready = Sys.Poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return; // not yet known
            const ssize_t n = Sys.Read(status_, reinterpret_cast<char*>(&status) + got, sizeof status - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (got == sizeof status) break;
        }
        statusRead_ = true;
        if (got == sizeof status) ending_ = WaitStatusText(status);
    }

    pid_t group_;
    int to_;
    int from_;
    int status_;
    bool statusRead_ = false;
    bool inputGone_ = false; // end-of-file sent, or the program closed its input
    std::string ending_;
    std::string unsent_;
    std::size_t sentPart_ = 0;
    TLineSplitter lines_;
    bool ended_ = false; // the program's output reached its end
    bool closed_ = false;
};

// Without a sandbox: the engine's environment without the seat commands, for a program
// being debugged by its own author. In a sandbox: only what SandboxEnvironment allows.
std::vector<std::string> ProgramEnvironment(const TSeatPlace& place)
{
    if (place.Sandboxed) return SandboxEnvironment(place.Folder);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ARENA_SEAT_", 11) != 0) env.push_back(*e);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> list;
    for (auto& t : texts) list.push_back(t.data());
    list.push_back(nullptr);
    return list;
}

} // namespace

std::unique_ptr<TBotLink> StartProgram(int seat, const std::string& command, const TProcessLimits& limits,
                                       const TSeatPlace& place, std::string& error)
{
    int input[2];
    int output[2];
    int status[2];
    if (Sys.Pipe2(status, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    int errorFile = -1;
    if (!place.ErrorFile.empty()) {
        errorFile = Sys.OpenMode(place.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (errorFile < 0) {
            error = "cannot write " + place.ErrorFile + ": " + std::strerror(errno);
            Sys.Close(status[0]);
            Sys.Close(status[1]);
            return nullptr;
        }
    }
    // Closes what this start made so far, when it cannot go on.
    auto release = [&] {
        Sys.Close(status[0]);
        Sys.Close(status[1]);
        if (errorFile >= 0) Sys.Close(errorFile);
    };
    if (Sys.SocketPair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        error = std::string("socketpair: ") + std::strerror(errno);
        release();
        return nullptr;
    }
    if (Sys.Pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        Sys.Close(input[0]);
        Sys.Close(input[1]);
        release();
        return nullptr;
    }
    // Everything the child needs is made before fork: it must not allocate.
    const std::string shellCommand = ShellCommand(command);
    std::string missing;
    const TSeatGroup group = place.Sandboxed ? MakeSeatGroup(limits, missing) : TSeatGroup{};
    std::vector<std::string> args = place.Sandboxed ? SandboxArguments(place.Folder, limits, shellCommand, !group.Folders.empty())
                                                    : std::vector<std::string>{"/bin/sh", "-c", shellCommand};
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> environment = ProgramEnvironment(place);
    std::vector<char*> env = Pointers(environment);
    std::vector<const char*> groupFolders, groupProcs;
    for (const auto& f : group.Folders) groupFolders.push_back(f.c_str());
    for (const auto& f : group.ProcsFiles) groupProcs.push_back(f.c_str());
    groupFolders.push_back(nullptr);
    groupProcs.push_back(nullptr);
    const std::string prefix = "[" + place.Label + "seat " + std::to_string(seat) + "] ";
    const TSupervisorPlan plan{Sys.GetPid(), input[1], output[1], argv.data(), env.data(), place.Sandboxed,
                               place.Folder.c_str(), groupFolders.data(), groupProcs.data(), group.CpuUsage.c_str(),
                               group.UsageInMicroseconds, status[1], errorFile, prefix.c_str(),
                               static_cast<int>(prefix.size()), &limits};
    const pid_t supervisor = Sys.Fork();
    if (supervisor < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        for (int fd : {input[0], input[1], output[0], output[1]}) Sys.Close(fd);
        release();
        RemoveSeatGroup(group);
        return nullptr;
    }
    if (supervisor == 0) Supervise(plan);
    Sys.SetProcessGroup(supervisor, supervisor); // also done by the child; whichever runs first wins
    Sys.Close(input[1]);
    Sys.Close(output[1]);
    Sys.Close(status[1]);
    if (errorFile >= 0) Sys.Close(errorFile);
    Sys.Fcntl(output[0], F_SETFL, Sys.Fcntl(output[0], F_GETFL, 0) | O_NONBLOCK);
    return std::make_unique<TProcessLink>(supervisor, input[0], output[0], status[0]);
}

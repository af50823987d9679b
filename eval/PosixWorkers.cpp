/*
 * Runs each series in a forked child that reports through a pipe. Start registers the child in
 * children_ under an id of its own, so that even a failed fork can be reported. Wait polls the
 * pipes and returns raw pieces of output, which may break off in the middle of a line. The end of
 * a pipe makes Wait reap the child and drop it from children_. StopAll, which the destructor also
 * calls, kills and reaps those still there.
 */
#include "eval/PosixWorkers.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the worker. One write may take only part of the text, so the loop goes on from done.
void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3); // the program that reads the report is gone
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

// ShellStatusOfFailure compares against this very text, so the two stay in step when the wording
// changes. A number without an abbreviation shows as "signal N".
std::string SignalText(int signal)
{
    const char* abbrev = sigabbrev_np(signal);
    const char* text = strsignal(signal);
    return std::string(abbrev ? "SIG" + std::string(abbrev) : "signal " + std::to_string(signal)) +
           (text ? " (" + std::string(text) + ")" : "");
}

// 139 is 128 + 11 and gives the text of signal 11, while 128 itself is reported as a plain exit
// status.
std::string FailureOfShellStatus(int status)
{
    return status > 128 && status < 128 + NSIG ? SignalText(status - 128) : "exit status " + std::to_string(status);
}

int ShellStatusOfFailure(const std::string& failure)
{
    const std::string exit = "exit status ";
    // rfind from position 0 matches only at the start of the text, so "exit status 3" gives 3.
    if (failure.rfind(exit, 0) == 0) return std::atoi(failure.c_str() + exit.size());
    for (int signal = 1; signal < NSIG; ++signal)
        if (failure == SignalText(signal)) return 128 + signal;
    return 1;
}

double MonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TPosixWorkers::TPosixWorkers(TWorkerBody body) : body_(std::move(body)) {}

TPosixWorkers::~TPosixWorkers() { StopAll(); }

// Returns -1 when there is no pipe, and then nothing is registered for Wait to report. A failed
// fork does get an id, and its failure comes as an event.
int TPosixWorkers::Start(std::uint64_t seed)
{
    int fds[2];
    // Close-on-exec keeps the pipe out of programs a worker may execute; one that held the write
    // end open would delay the end of the pipe.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // The child inherits the parent's signal handlers; with the default action these signals
        // end it.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        close(fds[0]);
        // Fork also copied the read ends of the other workers' pipes. Left open here, they would
        // keep those workers from noticing that the parent is gone.
        for (const auto& [id, c] : children_) close(c.Pipe);
        // Bots and maze generation write on the console: keep it away from the table.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        close(null);
        const int out = fds[1];
        body_(seed, [out](const std::string& text) { WriteAll(out, text); });
        // _exit, so that the child runs none of the exit handlers and destructors it copied from
        // the parent.
        _exit(0);
    }
    // While the parent holds a write end itself, it would never see the end of the pipe.
    close(fds[1]);
    const int id = nextId_++;
    if (pid < 0) {
        close(fds[0]);
        children_[id] = TChild{-1, -1}; // reported as failed by the next Wait
        return id;
    }
    setpgid(pid, pid); // also here: the group must exist before the parent may signal it
    children_[id] = TChild{pid, fds[0]};
    return id;
}

// Blocks until the process has ended. An empty result means exit status 0.
std::string TPosixWorkers::Collect(int pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return "lost (" + std::string(std::strerror(errno)) + ")";
    if (WIFSIGNALED(status)) return SignalText(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "";
}

std::vector<TWorkerEvent> TPosixWorkers::Wait(int timeoutMs)
{
    std::vector<TWorkerEvent> events;
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (auto it = children_.begin(); it != children_.end();) {
        if (it->second.Pid < 0) {
            events.push_back(TWorkerEvent{it->first, "", true, "could not start a worker process"});
            it = children_.erase(it);
            continue;
        }
        fds.push_back(pollfd{it->second.Pipe, POLLIN, 0});
        ids.push_back(it->first);
        ++it;
    }
    // Failed starts are handed over without polling, so output of the other workers waits for the
    // next call.
    if (!events.empty() || fds.empty()) return events;
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return events; // timeout, or a signal
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        char buf[65536];
        // A longer report arrives as several events, at most one for each worker in a call.
        const ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        TWorkerEvent e;
        e.Worker = ids[i];
        if (n > 0) {
            e.Output.assign(buf, static_cast<std::size_t>(n));
        } else {
            // End of the pipe: the worker has ended (or is ending).
            TChild c = children_[ids[i]];
            close(c.Pipe);
            children_.erase(ids[i]);
            e.Ended = true;
            e.Failure = Collect(c.Pid);
        }
        events.push_back(e);
    }
    return events;
}

bool TPosixWorkers::Interrupted() { return TInterruptCatch::Signal() != 0; }

int TPosixWorkers::InterruptSignal() { return TInterruptCatch::Signal(); }

// Signals every group before reaping the first, so the workers die side by side instead of one
// after another. The negative number addresses the whole process group, which includes processes a
// worker started and left in it.
void TPosixWorkers::StopAll()
{
    for (const auto& [id, c] : children_)
        if (c.Pid > 0) kill(-c.Pid, SIGKILL);
    for (const auto& [id, c] : children_) {
        if (c.Pid <= 0) continue;
        close(c.Pipe);
        Collect(c.Pid);
    }
    children_.clear();
}

double TPosixWorkers::Now() { return MonotonicSeconds(); }

std::string MakeTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/arena-eval-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

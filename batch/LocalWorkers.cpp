/*
 * Runs each series in a forked child and gathers its report through a pipe. Start records the
 * child under a new id, and a failed start is not returned as an error but comes out of the next
 * Wait as an ended worker. Wait polls the pipes and turns what it reads into events; the end of a
 * pipe leads to Collect, which reaps the process. StopAll kills and reaps whatever is left, and
 * the destructor relies on it.
 */
#include "batch/LocalWorkers.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "batch/BotFaults.h"
#include "batch/Series.h"
#include "system/Ending.h"
#include "system/SysCalls.h"

namespace {

// One write may take only part of the text, so the loop goes on from where the last one stopped
// and repeats a call that a signal broke off.
void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Sys.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(ExitSeriesLost); // the program that reads the report is gone
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

TLocalWorkers::TLocalWorkers(TWorkerBody body) : body_(std::move(body)) {}

TLocalWorkers::~TLocalWorkers() { StopAll(); }

int TLocalWorkers::Start(const TSeriesJob& job)
{
    int fds[2];
    // Close-on-exec keeps the pipe out of programs a worker executes: a write end held there would
    // delay the end of the pipe, by which Wait knows that the worker is done.
    if (Sys.Pipe2(fds, O_CLOEXEC) != 0) {
        const int id = nextId_++;
        children_[id] = TChild{-1, -1}; // reported as failed by the next Wait
        return id;
    }
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = Sys.Fork();
    if (pid == 0) {
        Sys.SetProcessGroup(0, 0);
        // The child inherits the parent's handlers, which only set a flag; with the default action
        // these signals end it again.
        Sys.Signal(SIGINT, SIG_DFL);
        Sys.Signal(SIGTERM, SIG_DFL);
        Sys.Close(fds[0]);
        // These are copies of the other workers' read ends. While one stayed open here, such a
        // worker could not notice that its reader is gone.
        for (const auto& [id, c] : children_) Sys.Close(c.Pipe);
        // Bots and maze generation write on the console: keep it away from the table.
        const int null = Sys.Open("/dev/null", O_RDWR);
        Sys.Dup2(null, STDIN_FILENO);
        Sys.Dup2(null, STDOUT_FILENO);
        Sys.Close(null);
        const int out = fds[1];
        ReportBotFaultsOn(out);
        body_(job, [out](const std::string& text) { WriteAll(out, text); });
        // _exit skips the exit handlers and static destructors that the child copied from the
        // parent.
        _exit(0);
    }
    // With the parent's own write end open, the pipe would never come to its end.
    Sys.Close(fds[1]);
    const int id = nextId_++;
    if (pid < 0) {
        Sys.Close(fds[0]);
        children_[id] = TChild{-1, -1}; // reported as failed by the next Wait
        return id;
    }
    Sys.SetProcessGroup(pid, pid); // also here: the group must exist before the parent may signal it
    children_[id] = TChild{pid, fds[0]};
    return id;
}

std::string TLocalWorkers::Collect(int pid)
{
    int status = 0;
    while (Sys.WaitPid(pid, &status, 0) < 0)
        if (errno != EINTR) return "lost (" + std::string(std::strerror(errno)) + ")";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : WaitStatusText(status);
}

std::vector<TWorkerEvent> TLocalWorkers::Wait(int timeoutMs)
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
    // Failed starts are handed back at once instead of waiting for a running worker to speak.
    if (!events.empty() || fds.empty()) return events;
    if (Sys.Poll(fds.data(), fds.size(), timeoutMs) <= 0) return events; // timeout, or a signal
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        char buf[65536];
        const ssize_t n = Sys.Read(fds[i].fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        TWorkerEvent e;
        e.Worker = ids[i];
        // One read takes at most 65536 bytes and may stop inside a line; the rest makes the next
        // Poll return at once.
        if (n > 0) {
            e.Output.assign(buf, static_cast<std::size_t>(n));
        } else {
            // End of the pipe: the worker has ended (or is ending).
            TChild c = children_[ids[i]];
            Sys.Close(c.Pipe);
            children_.erase(ids[i]);
            e.Ended = true;
            e.Failure = Collect(c.Pid);
        }
        events.push_back(e);
    }
    return events;
}

bool TLocalWorkers::Interrupted() { return TInterruptCatch::Signal() != 0; }

void TLocalWorkers::StopAll()
{
    // A negative pid signals the whole process group, so whatever the worker started within it
    // ends too. All are killed before the first is waited for.
    for (const auto& [id, c] : children_)
        if (c.Pid > 0) Sys.Kill(-c.Pid, SIGKILL);
    for (const auto& [id, c] : children_) {
        if (c.Pid <= 0) continue;
        Sys.Close(c.Pipe);
        Collect(c.Pid);
    }
    children_.clear();
}

double TLocalWorkers::Now() { return Sys.MonotonicSeconds(); }

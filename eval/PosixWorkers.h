#pragma once
// Workers as forked processes: each plays one series in a fresh copy of the program (bots
// keep their state in module variables) and writes its report into a pipe. Each worker
// has a process group of its own, so Ctrl-C on the terminal reaches only this program,
// which then ends the workers itself.
#include <functional>
#include <map>
#include <string>

#include "eval/Interrupts.h"
#include "eval/Workers.h"

// The work of one worker: plays the series of seed and hands every report line to write.
using TWorkerBody = std::function<void(std::uint64_t seed, const std::function<void(const std::string&)>& write)>;

class TPosixWorkers : public TWorkerHost {
public:
    // Catches SIGINT and SIGTERM from now on until destruction.
    explicit TPosixWorkers(TWorkerBody body);
    ~TPosixWorkers() override;

    int Start(std::uint64_t seed) override;
    std::vector<TWorkerEvent> Wait(int timeoutMs) override;
    bool Interrupted() override;
    void StopAll() override;
    double Now() override;

    // The signal that interrupted the run, 0 if none.
    static int InterruptSignal();

private:
    struct TChild {
        int Pid = -1;
        int Pipe = -1;
    };
    TInterruptCatch interrupts_;
    TWorkerBody body_;
    std::map<int, TChild> children_;
    int nextId_ = 1;

    std::string Collect(int pid);
};

// "SIGSEGV (Segmentation fault)" for a signal number.
std::string SignalText(int signal);

// A process's end as a shell's exit status gives it (N, or 128 + N for signal N), in the
// words a failed series is reported with: "exit status N" or SignalText(N).
std::string FailureOfShellStatus(int status);
// The other way; 1 for words that name neither.
int ShellStatusOfFailure(const std::string& failure);

// Seconds on the monotonic clock.
double MonotonicSeconds();

// A new private folder under the system's temporary folder; empty on failure.
std::string MakeTempFolder();

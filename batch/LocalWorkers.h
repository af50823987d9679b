#pragma once
// Workers as forked processes: each plays one series in a fresh copy of the program (bots
// keep their state in module variables) and writes its report into a pipe. Each worker
// has a process group of its own, so Ctrl-C on the terminal reaches only this program,
// which then ends the workers itself.
#include <functional>
#include <map>
#include <string>

#include "batch/Interrupts.h"
#include "batch/Workers.h"

// The work of one worker: plays the series of job and hands every report line to write.
using TWorkerBody = std::function<void(const TSeriesJob& job, const std::function<void(const std::string&)>& write)>;

class TLocalWorkers : public TWorkerHost {
public:
    // Catches SIGINT and SIGTERM from now on until destruction.
    explicit TLocalWorkers(TWorkerBody body);
    ~TLocalWorkers() override;

    int Start(const TSeriesJob& job) override;
    std::vector<TWorkerEvent> Wait(int timeoutMs) override;
    bool Interrupted() override;
    void StopAll() override;
    double Now() override;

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

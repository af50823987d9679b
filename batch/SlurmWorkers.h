#pragma once
// Workers on a Slurm cluster: the series handed out together become one job array
// (sbatch --array ... --wait), one task a series, and their reports come back as files in
// a folder every node shares. One array is in flight at a time; the series started while
// it runs make the next one. Every Slurm command a program runs is here.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch/Interrupts.h"
#include "batch/SlurmFiles.h"
#include "batch/Workers.h"

struct TSlurmSetup {
    std::string Folder;    // absolute, shared by every node: batches, reports and task logs
    std::string Program;   // the program that runs the tasks ("arena-league"): its jobs' names
    std::string Key;       // the run's key (RunKey)
    std::string Partition; // empty: the cluster's default
    // The task's program and its words; "--slurm-task BATCH-FILE" is added.
    std::vector<std::string> TaskCommand;
};

class TSlurmWorkers : public TWorkerHost {
public:
    explicit TSlurmWorkers(TSlurmSetup setup);
    ~TSlurmWorkers() override;

    int Start(const TSeriesJob& job) override;
    std::vector<TWorkerEvent> Wait(int timeoutMs) override;
    bool Interrupted() override;
    // Ends the array in flight: its sbatch, and its tasks with scancel.
    void StopAll() override;
    double Now() override;

private:
    struct TTask {
        TSeriesJob Job;
        bool Submitted = false;
        std::string Batch; // FOLDER/batch-FIRST of its array
        int Number = 0;    // its task in the array
    };
    TInterruptCatch interrupts_;
    TSlurmSetup setup_;
    std::map<int, TTask> tasks_; // started and without a result yet
    int nextId_ = 1;
    int sbatch_ = -1;         // the process of "sbatch --wait" of the array in flight
    std::string batch_;       // that array's files: Folder/batch-FIRST
    std::string Submit();
    void EndSbatch();
    std::vector<TWorkerEvent> Reports();
    std::vector<TWorkerEvent> Unreported(const std::string& why);
};

// The name of every job of program's run of key: "PROGRAM-KEY".
std::string SlurmJobName(const std::string& program, const std::string& key);

// Cancels every job of that name that is still queued or running (a run that was killed
// leaves its array behind). Quiet when there is none.
void CancelSlurmJobs(const std::string& jobName);

// Asks sbatch whether it would take the task script into partition (empty: the default)
// without submitting anything. Empty when it would, else sbatch's own words.
std::string CheckSbatch(const std::string& script, const std::string& partition, const std::string& folder);

// Writes the script every task of program runs: it runs its words as the program.
bool WriteTaskScript(const std::string& program, const std::string& path);

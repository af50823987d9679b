#include "batch/SlurmWorkers.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/Ending.h"
#include "system/Files.h"
#include "system/SysCalls.h"

namespace fs = std::filesystem;

namespace {

// Starts a Slurm command in a process group of its own, so Ctrl-C on the terminal reaches
// only the program that runs the tasks, which then cancels what it started. Its output and error go to files.
int Spawn(const std::vector<std::string>& words, const std::string& out, const std::string& err)
{
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = Sys.Fork();
    if (pid != 0) {
        if (pid > 0) Sys.SetProcessGroup(pid, pid);
        return pid;
    }
    Sys.SetProcessGroup(0, 0);
    Sys.Signal(SIGINT, SIG_DFL);
    Sys.Signal(SIGTERM, SIG_DFL);
    const int in = Sys.Open("/dev/null", O_RDONLY);
    const int o = Sys.OpenMode(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = Sys.OpenMode(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) _exit(126);
    Sys.Dup2(in, STDIN_FILENO);
    Sys.Dup2(o, STDOUT_FILENO);
    Sys.Dup2(e, STDERR_FILENO);
    Sys.Execvp(argv[0], argv.data());
    _exit(127);
}

// Its exit status; -1 when it ended by a signal or was lost.
int Reap(int pid, bool block, bool& ended)
{
    int status = 0;
    for (;;) {
        const pid_t r = Sys.WaitPid(pid, &status, block ? 0 : WNOHANG);
        if (r == 0) {
            ended = false;
            return 0;
        }
        if (r < 0 && errno == EINTR) continue;
        ended = true;
        if (r < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

int RunToEnd(const std::vector<std::string>& words, const std::string& out, const std::string& err)
{
    const int pid = Spawn(words, out, err);
    if (pid < 0) return -1;
    bool ended = false;
    return Reap(pid, true, ended);
}

std::string FirstLine(const std::string& path)
{
    std::string text;
    ReadTextFile(path, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // sbatch's own words, without the program name in front.
    const auto newline = text.find('\n');
    std::string line = text.substr(0, newline);
    for (const std::string prefix : {"sbatch: ", "error: "})
        if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    return line;
}

} // namespace

std::string SlurmJobName(const std::string& program, const std::string& key) { return program + "-" + key; }

void CancelSlurmJobs(const std::string& jobName)
{
    RunToEnd({"scancel", "--quiet", "--name=" + jobName}, "/dev/null", "/dev/null");
}

std::string CheckSbatch(const std::string& script, const std::string& partition, const std::string& folder)
{
    const std::string err = folder + "/sbatch-check.log";
    std::vector<std::string> words = {"sbatch", "--test-only"};
    if (!partition.empty()) words.push_back("--partition=" + partition);
    words.push_back(script);
    words.push_back("true");
    const int status = RunToEnd(words, "/dev/null", err);
    std::string why;
    if (status == 127) why = "sbatch cannot be run (is Slurm installed and on PATH?)";
    else if (status != 0) why = FirstLine(err).empty() ? "sbatch --test-only failed" : FirstLine(err);
    std::error_code ignored;
    fs::remove(err, ignored);
    return why;
}

bool WriteTaskScript(const std::string& program, const std::string& path)
{
    // The first word is the task's batch (FOLDER/batch-FIRST); the others are the program.
    // The exit status is left in FOLDER/batch-FIRST-TASK.status, so the program knows at once
    // when a task ended without a report, instead of when sbatch --wait notices.
    const std::string text = "#!/bin/sh\n"
                             "# One series of " + program + " on a Slurm node.\n"
                             "status=\"$1-$SLURM_ARRAY_TASK_ID.status\"\n"
                             "shift\n"
                             "\"$@\"\n"
                             "code=$?\n"
                             "echo \"$code\" > \"$status.part\" && mv \"$status.part\" \"$status\"\n"
                             "exit \"$code\"\n";
    if (!WriteTextFile(program, path, text)) return false;
    return chmod(path.c_str(), 0755) == 0;
}

TSlurmWorkers::TSlurmWorkers(TSlurmSetup setup) : setup_(std::move(setup)) {}

TSlurmWorkers::~TSlurmWorkers() { StopAll(); }

int TSlurmWorkers::Start(const TSeriesJob& job)
{
    const int id = nextId_++;
    tasks_[id].Job = job;
    return id;
}

// Every series whose report is there, of this run: also one a killed run's task left.
// A task that ended without one failed.
std::vector<TWorkerEvent> TSlurmWorkers::Reports()
{
    std::vector<TWorkerEvent> events;
    if (tasks_.empty()) return events;
    std::set<std::string> names; // one listing, not a look-up per series: kind to a shared file system
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(setup_.Folder, error)) names.insert(entry.path().filename().string());
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        const TTask& task = it->second;
        const std::string name = ReportFileName(task.Job);
        const std::string status = task.Batch + "-" + std::to_string(task.Number) + ".status";
        const bool ended = task.Submitted && names.count(fs::path(status).filename().string()) != 0;
        std::string text;
        std::optional<std::string> report;
        // A listing taken while files are renamed may miss one: an ended task's report is looked up again.
        if ((names.count(name) != 0 || ended) && ReadTextFile(setup_.Folder + "/" + name, text)) report = ReportOfFile(setup_.Key, text);
        if (report) {
            events.push_back(TWorkerEvent{it->first, *report, true, ""});
        } else if (ended) {
            std::string code;
            ReadTextFile(status, code);
            events.push_back(TWorkerEvent{it->first, "", true,
                                          FailureOfShellStatus(std::atoi(code.c_str())) + " (see " + task.Batch + "-" +
                                              std::to_string(task.Number) + ".log)"});
        } else {
            ++it;
            continue;
        }
        it = tasks_.erase(it);
    }
    return events;
}

// The series of the array that ended without leaving a report.
std::vector<TWorkerEvent> TSlurmWorkers::Unreported(const std::string& why)
{
    std::vector<TWorkerEvent> events;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (!it->second.Submitted) {
            ++it;
            continue;
        }
        events.push_back(TWorkerEvent{it->first, "", true, why});
        it = tasks_.erase(it);
    }
    return events;
}

// Submits every series not yet submitted as one array; empty, or why it could not.
std::string TSlurmWorkers::Submit()
{
    std::vector<TSeriesJob> series;
    for (const auto& [id, task] : tasks_)
        if (!task.Submitted) series.push_back(task.Job);
    // A name no earlier array in the folder had: a killed run's tasks may still write theirs.
    batch_ = setup_.Folder + "/batch-" + std::to_string(series.front().Index);
    std::error_code error;
    for (int again = 2; fs::exists(batch_ + ".txt", error); ++again)
        batch_ = setup_.Folder + "/batch-" + std::to_string(series.front().Index) + "." + std::to_string(again);
    int number = 0;
    for (auto& [id, task] : tasks_)
        if (!task.Submitted) {
            task.Submitted = true;
            task.Batch = batch_;
            task.Number = number++;
        }
    if (!WriteTextFile(setup_.Program, batch_ + ".txt", BatchText(setup_.Key, series))) return "cannot write " + batch_ + ".txt";
    std::vector<std::string> words = {"sbatch", "--parsable", "--wait", "--job-name=" + SlurmJobName(setup_.Program, setup_.Key),
                                      "--array=0-" + std::to_string(series.size() - 1), "--output=" + batch_ + "-%a.log"};
    if (!setup_.Partition.empty()) words.push_back("--partition=" + setup_.Partition);
    words.push_back(setup_.Folder + "/task.sh");
    words.push_back(batch_);
    words.insert(words.end(), setup_.TaskCommand.begin(), setup_.TaskCommand.end());
    words.push_back("--slurm-task");
    words.push_back(batch_ + ".txt");
    sbatch_ = Spawn(words, batch_ + ".job", batch_ + ".sbatch.log");
    return sbatch_ < 0 ? "cannot start sbatch" : "";
}

std::vector<TWorkerEvent> TSlurmWorkers::Wait(int timeoutMs)
{
    std::vector<TWorkerEvent> events = Reports();
    bool inFlight = false;
    for (const auto& [id, task] : tasks_) inFlight |= task.Submitted;
    if (sbatch_ > 0 && !inFlight) {
        // Every task has reported. sbatch --wait polls ever more slowly and could keep the
        // next array waiting for half a minute: it is not needed any more.
        EndSbatch();
    }
    if (!events.empty()) return events;
    if (sbatch_ < 0) {
        bool waiting = false;
        for (const auto& [id, task] : tasks_) waiting |= !task.Submitted;
        if (waiting) {
            if (const std::string why = Submit(); !why.empty()) return Unreported(why);
        }
    }
    if (sbatch_ > 0) {
        bool ended = false;
        const int status = Reap(sbatch_, false, ended);
        if (ended) {
            sbatch_ = -1;
            // Every task has ended when sbatch --wait does: a report not there now never comes.
            events = Reports();
            const std::string sbatchSays = FirstLine(batch_ + ".sbatch.log");
            const std::string why = status == 0 || sbatchSays.empty()
                                        ? "its Slurm task left no report (see " + batch_ + "-N.log)"
                                        : "sbatch: " + sbatchSays + " (see " + batch_ + "-N.log)";
            for (auto& e : Unreported(why)) events.push_back(e);
            return events;
        }
    }
    Sys.Poll(nullptr, 0, timeoutMs); // a signal ends the wait early
    return events;
}

bool TSlurmWorkers::Interrupted() { return TInterruptCatch::Signal() != 0; }

void TSlurmWorkers::EndSbatch()
{
    Sys.Kill(-sbatch_, SIGTERM);
    bool ended = false;
    Reap(sbatch_, true, ended);
    sbatch_ = -1;
}

void TSlurmWorkers::StopAll()
{
    if (sbatch_ > 0) {
        // sbatch first: once it has ended, its array is in the queue or was never made.
        EndSbatch();
        CancelSlurmJobs(SlurmJobName(setup_.Program, setup_.Key));
    }
    tasks_.clear();
}

double TSlurmWorkers::Now() { return Sys.MonotonicSeconds(); }

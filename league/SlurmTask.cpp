#include "front/ExitStatus.h"
#include "league/SlurmTask.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "eval/PosixWorkers.h"
#include "eval/Terminal.h"
#include "eval/TextFile.h"
#include "league/SlurmFiles.h"

namespace fs = std::filesystem;

namespace {

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "arena-league --slurm-task: %s\n", message.c_str());
    return status;
}

// Whole or not at all: the league reads a report as soon as its name appears.
bool WriteAtOnce(const fs::path& path, const std::string& text)
{
    const fs::path part = path.string() + ".part-" + std::to_string(getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error) fs::remove(part, error);
    return !error;
}

} // namespace

int RunSlurmTask(const std::vector<TEntrant>& entrants, const std::string& batchPath, TLineUpPlay play,
                 const std::function<void()>& initModules)
{
    std::string text;
    if (!ReadTextFile(batchPath, text)) return Fail(2, "cannot read the batch file " + batchPath);
    const TSlurmBatch batch = ParseBatch(text);
    if (!batch.Error.empty()) return Fail(2, "the batch file " + batchPath + " " + batch.Error);
    const char* task = std::getenv("SLURM_ARRAY_TASK_ID");
    char* end = nullptr;
    const long line = task != nullptr ? std::strtol(task, &end, 10) : -1;
    if (task == nullptr || *end != '\0' || line < 0 || line >= static_cast<long>(batch.Series.size()))
        return Fail(2, "SLURM_ARRAY_TASK_ID is not a line of " + batchPath);
    const TSlurmSeries& series = batch.Series[static_cast<std::size_t>(line)];
    for (const int e : series.LineUp)
        if (e < 0 || e >= static_cast<int>(entrants.size())) return Fail(2, "the batch file " + batchPath + " names no such entrant");

    // Without --seat-dirs the programs' folders stay on this node, and go with the task.
    std::string temporary;
    if (play.SeatDirs.empty()) {
        temporary = MakeTempFolder();
        if (temporary.empty()) return Fail(1, "cannot make a temporary folder for the programs");
        play.SeatDirs = temporary;
    }
    QuietStartUp(initModules, "sizeof(tview) = ");
    // The series runs in a worker process, as it does on a local worker. This process stays
    // to catch scancel's SIGTERM: it ends the worker and takes the programs' folders away.
    play.Seed = series.Seed;
    std::string report, failure;
    bool ended = false;
    {
        TPosixWorkers worker([&](std::uint64_t, const std::function<void(const std::string&)>& write) {
            PlayLineUp(entrants, series.LineUp, play, write);
        });
        worker.Start(series.Seed);
        while (!ended && !worker.Interrupted())
            for (const auto& e : worker.Wait(250)) {
                report += e.Output;
                ended |= e.Ended;
                if (e.Ended) failure = e.Failure;
            }
        worker.StopAll();
    }
    if (!temporary.empty()) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    }
    if (!ended) return ExitBySignal(TInterruptCatch::Signal());
    if (!failure.empty()) {
        // The task's exit status tells the league how the worker ended.
        return Fail(ShellStatusOfFailure(failure), "the series ended badly: " + failure);
    }
    const fs::path path = fs::path(batchPath).parent_path() / ReportFileName(series);
    if (!WriteAtOnce(path, ReportFileText(batch.Key, report))) return Fail(1, "cannot write " + path.string());
    return 0;
}

#include "batch/SlurmTask.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "batch/LocalWorkers.h"
#include "batch/SlurmFiles.h"
#include "front/ExitStatus.h"
#include "system/Ending.h"
#include "system/Files.h"
#include "system/TempFolder.h"
#include "system/Terminal.h"

namespace fs = std::filesystem;

namespace {

// Whole or not at all: the program that waits reads a report as soon as its name appears.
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

int RunSlurmTask(const std::string& program, const std::string& batchPath, const TSlurmTaskWork& work)
{
    auto fail = [&](int status, const std::string& message) {
        std::fprintf(stderr, "%s --slurm-task: %s\n", program.c_str(), message.c_str());
        return status;
    };
    std::string text;
    if (!ReadTextFile(batchPath, text)) return fail(ExitRefused, "cannot read the batch file " + batchPath);
    const TSlurmBatch batch = ParseBatch(text);
    if (!batch.Error.empty()) return fail(ExitRefused, "the batch file " + batchPath + " " + batch.Error);
    const char* task = std::getenv("SLURM_ARRAY_TASK_ID");
    char* end = nullptr;
    const long line = task != nullptr ? std::strtol(task, &end, 10) : -1;
    if (task == nullptr || *end != '\0' || line < 0 || line >= static_cast<long>(batch.Jobs.size()))
        return fail(ExitRefused, "SLURM_ARRAY_TASK_ID is not a line of " + batchPath);
    const TSeriesJob& job = batch.Jobs[static_cast<std::size_t>(line)];
    if (const std::string why = work.Check(job); !why.empty()) return fail(ExitRefused, "the batch file " + batchPath + " " + why);

    // Without a folder given the programs' folders stay on this node, and go with the task.
    std::optional<TTempFolder> temporary;
    std::string seatDirs = work.SeatDirs;
    if (seatDirs.empty()) {
        temporary = TTempFolder::Make(program);
        if (!temporary) return fail(ExitFailed, "cannot make a temporary folder for the programs");
        seatDirs = temporary->Path();
    }
    QuietStartUp(program, work.StartUp, "sizeof(tview) = ");
    // The series runs in a worker process, as it does on a local worker. This process stays
    // to catch scancel's SIGTERM: it ends the worker and takes the programs' folders away.
    std::string report, failure;
    bool ended = false;
    {
        TLocalWorkers worker([&](const TSeriesJob& j, const std::function<void(const std::string&)>& write) {
            work.Play(j, seatDirs, write);
        });
        worker.Start(job);
        while (!ended && !worker.Interrupted())
            for (const auto& e : worker.Wait(250)) {
                report += e.Output;
                ended |= e.Ended;
                if (e.Ended) failure = e.Failure;
            }
        worker.StopAll();
    }
    if (!ended) return ExitBySignal(TInterruptCatch::Signal());
    // The task's exit status tells the program that waits how the worker ended.
    if (!failure.empty()) return fail(ShellStatusOfFailure(failure), "the series ended badly: " + failure);
    const fs::path path = fs::path(batchPath).parent_path() / ReportFileName(job);
    if (!WriteAtOnce(path, ReportFileText(batch.Key, report))) return fail(ExitFailed, "cannot write " + path.string());
    return ExitDone;
}

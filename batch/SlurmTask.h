#pragma once
// One task of a Slurm job array, on whichever node Slurm chose: it plays line
// SLURM_ARRAY_TASK_ID of a batch file and leaves the series' report beside that file.
#include <functional>
#include <string>

#include "batch/SeriesJob.h"

struct TSlurmTaskWork {
    // Why the job cannot be played (a detail that names no entrant); empty when it can.
    std::function<std::string(const TSeriesJob& job)> Check;
    // The module initialisations, once, before the series starts.
    std::function<void()> StartUp;
    // Plays the job in a worker process; the programs' folders go under seatDirs.
    std::function<void(const TSeriesJob& job, const std::string& seatDirs, const std::function<void(const std::string&)>& write)> Play;
    // Where the programs' folders go; empty: a temporary folder on this node, removed after.
    std::string SeatDirs;
};

// Returns the exit status: 0 with the report written, ExitRefused when the batch file, the
// task number or the job is wrong, 1 when the report cannot be written, and a failed
// series' own status (its shell status) when the series ended badly.
int RunSlurmTask(const std::string& program, const std::string& batchPath, const TSlurmTaskWork& work);

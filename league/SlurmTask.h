#pragma once
// One task of a league's Slurm job array, on whichever node Slurm chose: it plays line
// SLURM_ARRAY_TASK_ID of a batch file and leaves the series' report beside that file.
#include <functional>
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/PlayLineUp.h"

// play holds everything but the seed. Returns the exit status: 0 with the report written,
// 2 when the batch file or the task number is wrong, 1 when the report cannot be written.
int RunSlurmTask(const std::vector<TEntrant>& entrants, const std::string& batchPath, TLineUpPlay play,
                 const std::function<void()>& initModules);

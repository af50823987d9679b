#pragma once
// A league's start on Slurm: its shared folder JOURNAL.slurm made ready, and the key that
// names its files and jobs.
#include <string>

#include "league/Options.h"
#include "batch/SlurmWorkers.h"

// Writes the entrants and the task script into the folder, checks that sbatch takes a task,
// and cancels what an earlier run in this folder left queued. The key is new for a new
// league, so no report of an earlier one is ever taken for its own; a resumed league keeps
// its key and takes the reports its killed run left. program is arena-league itself.
// Empty with setup filled, or what is wrong.
std::string PrepareSlurm(const TLeagueOptions& options, const std::string& identity, const std::string& entrantsText,
                         const std::string& program, TSlurmSetup& setup);

#pragma once
// arena-league --slurm-task BATCH: one series of a league's job array, played on the node
// Slurm chose, with the entrants the league began with.
#include <functional>
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/PlayLineUp.h"

// Returns the exit status the league reads back (see RunSlurmTask).
int PlayLeagueTask(const std::vector<TEntrant>& entrants, const std::string& batchPath, TLineUpPlay play,
                   const std::function<void()>& initModules);

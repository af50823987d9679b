#pragma once
// The ladder: around the clock, on a few worker processes, it builds the versions entrants
// upload, plays each new version's validation series against the house bots, and plays
// rated series among the ranked versions. The database is the truth: a series is taken
// from its queue when it starts and is done, with its ratings, in one transaction when it
// ends, so a ladder killed at any moment plays again only the series that were running.
#include <cstdint>
#include <functional>
#include <string>

#include <optional>

#include "batch/SlurmWorkers.h"
#include "ladder/LadderJob.h"
#include "league/LeagueMain.h"
#include "outside/Seats.h"

class TDatabase;

// What building a version gives: the command that starts its program, or why it was refused.
struct TBuildOutcome {
    bool Built = false;
    std::string Command; // absolute: the sandbox shows the program's folder read-only
    std::string Reason;  // one sentence, for the entrant
    bool HostFault = false; // this machine could not build it now: it is tried again
};

struct TLadderSetup {
    std::string Data; // the server's data folder
    int Workers = 2;
    int Games = 10;          // games of every series: the validation series too
    TOutsideConfig Outside;  // limits and sandbox of the programs
    TLeagueHooks Hooks;      // the compiled bots: seats, names, initialisation
    // Runs in a worker process: builds the upload of the version into folder.
    TBuildHook Build;
    // Series and builds as Slurm job arrays instead of local workers (PrepareLadderSlurm).
    std::optional<TSlurmSetup> Slurm;
    std::function<std::int64_t()> Now; // seconds since the epoch
    std::function<bool()> Stopping;    // the ladder ends when this answers true
};

// DIR/pool.txt in the shared folder.
inline std::string PoolFilePath(const std::string& slurmFolder) { return slurmFolder + "/pool.txt"; }

// The ladder's shared folder DATA/slurm made ready for Slurm: the task script, a check that
// sbatch takes it, a new key; taskCommand is arena-server with the settings a task needs.
// Empty with setup filled, or what is wrong.
std::string PrepareLadderSlurm(const std::string& data, const std::string& partition, std::vector<std::string> taskCommand,
                               TSlurmSetup& setup);

// arena-server --slurm-task BATCH: one job of the ladder on the node Slurm chose.
int PlayLadderTask(const std::string& data, const std::string& batch, const TLineUpPlay& play, const TLeagueHooks& hooks,
                   const TBuildHook& build);

// Plays until Stopping answers true (or SIGINT/SIGTERM); the series running then are put back
// in the queue. Returns an exit status.
int RunLadder(const TLadderSetup& setup);

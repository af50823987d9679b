#pragma once
// The ladder: around the clock, on a few worker processes, it builds the versions entrants
// upload, plays each new version's validation series against the house bots, and plays
// rated series among the ranked versions. The database is the truth: a series is taken
// from its queue when it starts and is done, with its ratings, in one transaction when it
// ends, so a ladder killed at any moment plays again only the series that were running.
#include <cstdint>
#include <functional>
#include <string>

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
    std::function<TBuildOutcome(std::int64_t version, const std::string& language, const std::string& upload,
                                const std::string& folder)>
        Build;
    std::function<std::int64_t()> Now; // seconds since the epoch
    std::function<bool()> Stopping;    // the ladder ends when this answers true
};

// Plays until Stopping answers true (or SIGINT/SIGTERM); the series running then are put back
// in the queue. Returns an exit status.
int RunLadder(const TLadderSetup& setup);

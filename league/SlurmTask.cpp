/*
 * Plays one series of a batch by handing RunSlurmTask the league's own steps: checking a job's
 * line-up, starting the modules and playing. The seat limits are read first, since Play copies
 * them from play with the other settings.
 */
#include "league/SlurmTask.h"

#include <cstdio>

#include "batch/SlurmTask.h"
#include "front/ExitStatus.h"
#include "league/LineUpDetail.h"

int PlayLeagueTask(const std::vector<TEntrant>& entrants, const std::string& batchPath, TLineUpPlay play,
                   const std::function<void()>& initModules)
{
    // A task on its node takes the seat limits from its own environment, as a local run does.
    std::string problem;
    if (!ReadSeatLimits(play.Outside.Process, problem)) {
        std::fprintf(stderr, "arena-league: %s\n", problem.c_str());
        return ExitRefused;
    }
    const int entrantCount = static_cast<int>(entrants.size());
    TSlurmTaskWork work;
    // These lambdas hold references to the parameters and locals here, so work must not outlive
    // this call. An empty string accepts the job.
    work.Check = [&](const TSeriesJob& job) {
        return LineUpOfDetail(job.Detail, entrantCount) ? std::string() : "names no such line-up: \"" + job.Detail + "\"";
    };
    work.StartUp = initModules;
    work.Play = [&](const TSeriesJob& job, const std::string& seatDirs, const std::function<void(const std::string&)>& write) {
        // A copy for each job, so the seat folder given here never changes the shared settings.
        TLineUpPlay series = play;
        series.SeatDirs = seatDirs;
        PlayLineUp(entrants, job, series, write);
    };
    work.SeatDirs = play.SeatDirs;
    return RunSlurmTask("arena-league", batchPath, work);
}

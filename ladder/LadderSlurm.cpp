/*
 * Prepares the ladder's shared Slurm folder on the server, and plays a batch's job on a node.
 * PrepareLadderSlurm stops at the first step that fails and returns its reason. PlayLadderTask
 * reads the pool file from the same folder, so both must be given the same data folder.
 */
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "batch/SlurmFiles.h"
#include "batch/SlurmTask.h"
#include "front/ExitStatus.h"
#include "ladder/Ladder.h"
#include "ladder/PoolFile.h"
#include "outside/Seats.h"
#include "system/Files.h"

namespace fs = std::filesystem;

std::string PrepareLadderSlurm(const std::string& data, const std::string& partition, std::vector<std::string> taskCommand,
                               TSlurmSetup& setup)
{
    setup.Program = "arena-server";
    setup.Folder = data + "/slurm";
    setup.Partition = partition;
    std::error_code error;
    fs::create_directories(setup.Folder, error);
    if (error) return "cannot make " + setup.Folder + ": " + error.message();
    if (!WriteTaskScript(setup.Program, setup.Folder + "/task.sh")) return "cannot write into " + setup.Folder;
    // A refusal returns here, before the earlier run's jobs are cancelled or its key is replaced.
    if (std::string why = CheckSbatch(setup.Folder + "/task.sh", partition, setup.Folder); !why.empty()) return why;
    // A server killed a moment ago may have left its array running; a new start gets a new
    // key, so no report of the old one is taken for its own.
    std::string saved;
    ReadTextFile(setup.Folder + "/key", saved);
    // Must come before the new key overwrites the file, since the old array's job name is built
    // from the old key. With no saved key nothing is cancelled.
    if (const std::string old = saved.substr(0, saved.find('\n')); !old.empty()) CancelSlurmJobs(SlurmJobName(setup.Program, old));
    const std::string nonce = std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "-" + std::to_string(getpid());
    setup.Key = RunKey("arena-server ladder " + data + "\n" + nonce, setup.Folder);
    if (!WriteTextFile("arena-server", setup.Folder + "/key", setup.Key + "\n")) return "cannot write into " + setup.Folder;
    setup.TaskCommand = std::move(taskCommand);
    return "";
}

int PlayLadderTask(const std::string& data, const std::string& batch, const TLineUpPlay& play, const TLeagueHooks& hooks,
                   const TBuildHook& build)
{
    // A task on its node takes the seat limits from its own environment, as a local run does.
    TLineUpPlay series = play;
    std::string problem;
    if (!ReadSeatLimits(series.Outside.Process, problem)) {
        std::fprintf(stderr, "arena-server: %s\n", problem.c_str());
        return ExitRefused;
    }
    const auto pool = ReadPoolFile(PoolFilePath(data + "/slurm"));
    // Without a pool the list is empty; builds still pass CheckLadderJob, as they name no pool
    // versions.
    const std::vector<TEntrant> entrants = pool.value_or(std::vector<TEntrant>{});
    TSlurmTaskWork work;
    work.Check = [&](const TSeriesJob& job) { return CheckLadderJob(job, static_cast<int>(entrants.size())); };
    work.StartUp = hooks.InitModules;
    work.Play = [&](const TSeriesJob& job, const std::string& seatDirs, const std::function<void(const std::string&)>& write) {
        // A fresh copy for each job, so one job's seat folder does not carry over into the
        // settings of the next.
        TLineUpPlay here = series;
        here.SeatDirs = seatDirs;
        PlayLadderJob(job, entrants, here, data, build, write);
    };
    work.SeatDirs = series.SeatDirs;
    return RunSlurmTask("arena-server", batch, work);
}

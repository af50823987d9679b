#pragma once
// One job of the ladder, as a worker plays it, on this machine or as a Slurm task: a build
// (its detail "build LANGUAGE UPLOAD", its index from BuildJobBase up) or a series of four
// versions of the pool (its detail the line-up of pool indices).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "batch/SeriesJob.h"
#include "league/Entrants.h"
#include "league/PlayLineUp.h"

// Jobs of builds are numbered from here, apart from the series' ids.
constexpr int BuildJobBase = 1 << 30;

struct TBuildOutcome;
using TBuildHook = std::function<TBuildOutcome(std::int64_t version, const std::string& language, const std::string& upload,
                                               const std::string& folder)>;

// DATA/versions/ID/bot: the built program's folder.
std::string VersionFolder(const std::string& data, std::int64_t version);
// Where a build leaves its outcome for the ladder: DATA/versions/ID/build-result.json.
std::string BuildResultFile(const std::string& data, std::int64_t version);

// How a built version's program is started, from its build's outcome; empty before it is built.
std::string BuiltCommand(const std::string& data, std::int64_t version);

TSeriesJob BuildJob(std::int64_t version, const std::string& language, const std::string& upload);

// Why the job cannot be played here, or nothing.
std::string CheckLadderJob(const TSeriesJob& job, int poolSize);

void PlayLadderJob(const TSeriesJob& job, const std::vector<TEntrant>& pool, const TLineUpPlay& play, const std::string& data,
                   const TBuildHook& build, const std::function<void(const std::string&)>& write);

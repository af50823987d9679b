/*
 * Packs a ladder job into a TSeriesJob and plays it in a worker, where the index alone tells a
 * build from a series. A series goes straight to PlayLineUp; a build runs the hook and leaves its
 * outcome as JSON, from which BuiltCommand later reads the start command. Ladder and worker meet
 * in these files, so both must be given the same data folder.
 */
#include "ladder/LadderJob.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "ladder/Ladder.h"
#include "league/LineUpDetail.h"
#include "system/Files.h"

std::string VersionFolder(const std::string& data, std::int64_t version)
{
    return data + "/versions/" + std::to_string(version) + "/bot";
}

std::string BuildResultFile(const std::string& data, std::int64_t version)
{
    return data + "/versions/" + std::to_string(version) + "/build-result.json";
}

std::string BuiltCommand(const std::string& data, std::int64_t version)
{
    std::string text;
    if (!ReadTextFile(BuildResultFile(data, version), text)) return "";
    const auto j = nlohmann::json::parse(text, nullptr, false);
    // Parsing without exceptions gives a value that is no object on broken text, so a damaged file
    // reads like a missing one.
    return j.is_object() ? j.value("command", std::string()) : std::string();
}

TSeriesJob BuildJob(std::int64_t version, const std::string& language, const std::string& upload)
{
    // Version 7 travels as index 1073741824 + 7 = 1073741831; subtracting BuildJobBase gives 7
    // back.
    return TSeriesJob{BuildJobBase + static_cast<int>(version), 0, "build " + language + " " + upload};
}

std::string CheckLadderJob(const TSeriesJob& job, int poolSize)
{
    // A build needs no pool, so it passes even with a poolSize of 0.
    if (job.Index >= BuildJobBase) return job.Detail.rfind("build ", 0) == 0 ? "" : "names no build: \"" + job.Detail + "\"";
    return LineUpOfDetail(job.Detail, poolSize) ? "" : "names no such line-up: \"" + job.Detail + "\"";
}

void PlayLadderJob(const TSeriesJob& job, const std::vector<TEntrant>& pool, const TLineUpPlay& play, const std::string& data,
                   const TBuildHook& build, const std::function<void(const std::string&)>& write)
{
    if (job.Index < BuildJobBase) {
        PlayLineUp(pool, job, play, write);
        return;
    }
    // The outcome goes to a file the ladder reads: a build has no series to report.
    const std::int64_t version = job.Index - BuildJobBase;
    std::string word, language, upload;
    std::istringstream(job.Detail) >> word >> language >> upload;
    const TBuildOutcome built = build(version, language, upload, VersionFolder(data, version));
    const nlohmann::json j{{"built", built.Built}, {"command", built.Command}, {"reason", built.Reason}, {"host_fault", built.HostFault}};
    WriteTextFile("arena-server", BuildResultFile(data, version), j.dump() + "\n");
}

#include "league/SlurmLeague.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "system/Files.h"

namespace fs = std::filesystem;

namespace {

// What a task runs: this program on the entrants, with every setting a series needs.
std::vector<std::string> TaskCommand(const TLeagueOptions& o, const std::string& program, const std::string& entrants)
{
    const auto& limits = o.Outside.Limits;
    std::vector<std::string> words = {program, entrants,
                                      "--games", std::to_string(o.Games),
                                      "--move-ms", std::to_string(limits.MoveMs),
                                      "--start-ms", std::to_string(limits.StartMs),
                                      "--hang-ms", std::to_string(limits.HangMs)};
    if (!o.Outside.Sandboxed) words.push_back("--no-sandbox");
    if (!o.SeatDirs.empty()) words.insert(words.end(), {"--seat-dirs", o.SeatDirs});
    // The tasks write the replays themselves: the folder must be shared, as the journal's is.
    if (!o.Replays.empty()) words.insert(words.end(), {"--replays", o.Replays});
    return words;
}

} // namespace

std::string PrepareSlurm(const TLeagueOptions& options, const std::string& identity, const std::string& entrantsText,
                         const std::string& program, TSlurmSetup& setup)
{
    setup.Program = "arena-league";
    setup.Folder = fs::absolute(options.Journal).string() + ".slurm";
    setup.Partition = options.Partition;
    std::error_code error;
    fs::create_directories(setup.Folder, error);
    if (error) return "cannot make " + setup.Folder + ": " + error.message();
    // The tasks read the entrants from the shared folder, as they were when the league began.
    if (!WriteTextFile("arena-league", setup.Folder + "/entrants.txt", entrantsText) || !WriteTaskScript(setup.Program, setup.Folder + "/task.sh"))
        return "cannot write into " + setup.Folder;
    if (std::string why = CheckSbatch(setup.Folder + "/task.sh", options.Partition, setup.Folder); !why.empty()) return why;

    // The file "key" holds the nonce and the key of the last run in this folder.
    std::string saved, nonce, key;
    ReadTextFile(setup.Folder + "/key", saved);
    std::istringstream(saved) >> nonce >> key;
    // A run that was killed may have left its array running.
    if (!key.empty()) CancelSlurmJobs(SlurmJobName(setup.Program, key));
    if (!options.Resume || nonce.empty())
        nonce = std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "-" + std::to_string(getpid());
    // Another league resumed here gets another key, and takes nothing of this folder.
    setup.Key = RunKey(identity + "\n" + nonce, setup.Folder);
    if (!WriteTextFile("arena-league", setup.Folder + "/key", nonce + " " + setup.Key + "\n")) return "cannot write into " + setup.Folder;
    setup.TaskCommand = TaskCommand(options, program, setup.Folder + "/entrants.txt");
    return "";
}

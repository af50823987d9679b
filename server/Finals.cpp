/*
 * Gathers the ranked versions of entrants who are not revoked, writes them as a league's entrants
 * file in a fresh finals folder, then replaces its own process with arena-league. From there on
 * the league owns the terminal and the exit status. Refusals and failures before that go through
 * Report, and the database is closed before the league starts.
 */
#include "server/Finals.h"

#include <filesystem>
#include <unistd.h>

#include "front/CommandLine.h"
#include "front/ExitStatus.h"
#include "front/OptionValues.h"
#include "ladder/LadderJob.h"
#include "store/Database.h"
#include "store/Entrants.h"
#include "store/ReplaceFile.h"
#include "store/Versions.h"
#include "system/ProgramFolder.h"
#include "system/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "arena-server";

} // namespace

int FinalsMain(const std::string& data, const std::vector<std::string>& args)
{
    int top = 0, games = 74, jobs = 0;
    TCommandLine line(Program, "admin DIR finals --top K [OPTION]...",
                      "An adaptive league among the ranked versions until the top K are separated; its\n"
                      "results go to DIR/finals/N, apart from the ladder.\n");
    line.Value("--top", "K", "play until the top K are separated", WholeNumber("--top", 1, 1000, top));
    line.Value("--games", "G", "games per series (default 74)", WholeNumber("--games", 1, 74, games));
    line.Value("--jobs", "J", "series at a time (default: one per core)", WholeNumber("--jobs", 1, 1024, jobs));
    if (const auto refused = line.Parse(args)) return Report(Program, *refused);
    if (line.HelpAsked()) {
        std::fputs(line.HelpText().c_str(), stdout);
        return ExitDone;
    }
    // The option accepts 1 and up, so 0 can only mean that --top was not given.
    if (top == 0) return Report(Program, line.Refusal("finals needs --top K"));
    std::string entrants;
    int count = 0;
    try {
        TDatabase db = TDatabase::Open(data);
        for (const auto& v : VersionsWithStatus(db, EVersionStatus::Ranked)) {
            const auto e = EntrantById(db, v.Entrant);
            if (!e || e->Revoked) continue;
            std::string seat = v.Folder;
            // A folder that starts with '@' is passed on as the seat's name; any other version
            // needs its built command, and one without a command is left out.
            if (seat.empty() || seat[0] != '@') seat = BuiltCommand(data, v.Id);
            if (seat.empty()) continue;
            entrants += e->Name + " = " + seat + "\n";
            ++count;
        }
    } catch (const std::exception& e) {
        return Report(Program, TError{std::string("cannot read the contest's database: ") + e.what(), ExitFailed});
    }
    // Separating the top K needs someone below them: with --top 3, three entrants are refused and
    // four are enough.
    if (count <= top) return Report(Program, TError{"finals need more ranked entrants than --top K (" + std::to_string(count) + " are ranked)"});
    // A new folder per finals: earlier results are kept.
    int n = 1;
    while (fs::exists(data + "/finals/" + std::to_string(n))) ++n;
    const std::string folder = data + "/finals/" + std::to_string(n);
    fs::create_directories(folder);
    if (const std::string why = ReplaceFile(folder + "/entrants.txt", entrants); !why.empty()) return Report(Program, TError{why, ExitFailed});
    std::printf("arena-server: finals %d among %d ranked versions, results in %s\n", n, count, folder.c_str());
    // execv discards whatever stdio still buffers, so without the flush this line could be lost
    // when output goes to a file or pipe.
    std::fflush(stdout);
    const std::string league = (ProgramFolder() / "arena-league").string();
    // The file names are relative and land in the finals folder only because of the chdir before
    // execv.
    std::vector<std::string> words = {league, "entrants.txt", "--until-confident", std::to_string(top), "--games", std::to_string(games),
                                      "--journal", "journal.txt", "--json", "finals.json", "--replays", "replays"};
    if (jobs > 0) words.insert(words.end(), {"--jobs", std::to_string(jobs)});
    if (chdir(folder.c_str()) != 0) return Report(Program, TError{"cannot enter " + folder, ExitFailed});
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change after this loop.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Returns only when the start failed.
    execv(league.c_str(), argv.data());
    return Report(Program, TError{"cannot start " + league, ExitFailed});
}

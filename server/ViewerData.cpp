/*
 * Turns the replay of a finished series into JSON files for the viewer. It runs the replay program
 * into a scratch folder, cuts the data out of the page that program writes, and splits it into one
 * file per game and an index. The index doubles as the mark of completion: when it exists nothing
 * is done, and it is written only after all the games.
 */
#include "server/ViewerData.h"

#include <cerrno>
#include <filesystem>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "store/ReplaceFile.h"
#include "system/Files.h"
#include "system/SysCalls.h"
#include "system/TempFolder.h"

// POSIX leaves this declaration to the program; it hands the server's environment to the child.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// arena-replay REPLAY --html OUT; why holds the end of its messages when it fails.
bool RunReplayProgram(const std::string& program, const std::string& replay, const std::string& out, const std::string& log,
                      std::string& why)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Empty input, so the child cannot read from or wait on the server's own.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they are added: output already goes to the log here, so errors
    // follow it there.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> words{program, replay, "--html", out};
    std::vector<char*> argv;
    // The pointers lead into words, which must stay unchanged until the child is started.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = Sys.Spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = "cannot start " + program;
        return false;
    }
    int status = 0;
    while (Sys.WaitPid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // At most the first 400 characters of the log go into why.
    std::string text;
    ReadTextFile(log, text);
    why = "arena-replay could not draw the series: " + text.substr(0, 400);
    return false;
}

// The page holds its data as "const DATA = {...};" and a line break, then the viewer: JSON
// text has no raw line break, so the first such end after the start is the data's.
bool PageData(const std::string& page, std::string& data)
{
    static const std::string Start = "const DATA = ", End = ";\n";
    const auto start = page.find(Start);
    if (start == std::string::npos) return false;
    // Searched from the start mark on, so an earlier match in the page does not count. A page with
    // const DATA = {"games":[]}; and a line break yields {"games":[]}.
    const auto end = page.find(End, start);
    if (end == std::string::npos) return false;
    data = page.substr(start + Start.size(), end - start - Start.size());
    return true;
}

} // namespace

bool EnsureViewerData(const std::string& replayProgram, const std::string& replay, const std::string& folder, std::string& why)
{
    std::error_code error;
    if (fs::exists(folder + "/index.json", error)) return true;
    auto scratch = TTempFolder::Make("arena-server");
    if (!scratch) {
        why = "no room to draw the series";
        return false;
    }
    const std::string html = scratch->Path() + "/series.html";
    if (!RunReplayProgram(replayProgram, replay, html, scratch->Path() + "/replay.log", why)) return false;
    std::string page, text;
    if (!ReadTextFile(html, page) || !PageData(page, text)) {
        why = "arena-replay wrote no data";
        return false;
    }
    json data = json::parse(text, nullptr, false);
    // Broken JSON was parsed without an exception and is no object, so it ends here too.
    if (!data.is_object() || !data.contains("games") || !data["games"].is_array()) {
        why = "arena-replay wrote no data";
        return false;
    }
    fs::create_directories(folder, error);
    json& games = data["games"];
    for (std::size_t k = 0; k < games.size(); ++k) {
        json& game = games[k];
        // The bulky parts move to the game's own file and are erased from data, which leaves the
        // index small. Two games give game-0.json and game-1.json.
        const json one{{"frames", game.value("frames", "")}, {"info", game.value("info", "")}};
        game.erase("frames");
        game.erase("info");
        // Returning here leaves no index, so the next call starts over and replaces the files
        // already written.
        if (const std::string failed = ReplaceFile(folder + "/game-" + std::to_string(k) + ".json", one.dump()); !failed.empty()) {
            why = failed;
            return false;
        }
    }
    if (const std::string failed = ReplaceFile(folder + "/index.json", data.dump()); !failed.empty()) {
        why = failed;
        return false;
    }
    return true;
}

#include "upload/SandboxBuild.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "outside/HiddenPaths.h"
#include "outside/Process.h"
#include "outside/Sandbox.h"
#include "system/Ending.h"
#include "system/Files.h"

namespace fs = std::filesystem;

namespace {

bool PlainPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return false;
    return std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
               c == '_' || c == '+' || c == '-';
    });
}

// Without "." or ".." parts and without a slash at the end: as the sandbox names it.
std::string Normal(const std::string& path)
{
    std::string normal = fs::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The first line of the log that reports an error (a compiler's, Python's), for the reason.
std::string FirstError(const std::string& logFile)
{
    std::ifstream log(logFile);
    for (std::string line; std::getline(log, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("error") == std::string::npos || line.rfind("arena: ", 0) == 0) continue;
        const auto start = line.find_first_not_of(" \t");
        line = line.substr(start == std::string::npos ? 0 : start);
        return line.size() > 200 ? line.substr(0, 200) + "..." : line;
    }
    return "";
}

void Empty(const std::string& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

TBuildResult Reject(const std::string& reason, const std::string& folder, const std::string& logFile)
{
    Empty(folder);
    return {TBuildEnd::Rejected, "", reason, logFile};
}

std::string Seconds(long seconds) { return std::to_string(seconds) + " s"; }

} // namespace

TBuildResult BuildVersion(TLanguage language, const std::string& unpackedPath, const std::string& folderPath,
                          const std::string& logFile, const TBuildLimits& limits)
{
    TBuildResult failed{TBuildEnd::Failed, "", "", logFile};
    const std::string unpacked = Normal(unpackedPath);
    const std::string folder = Normal(folderPath);
    if (!PlainPath(unpacked) || !PlainPath(folder)) {
        failed.Reason = "the build folders must be absolute paths of letters, digits and /._+- only";
        return failed;
    }
    std::error_code error;
    if (!fs::is_directory(folder, error) || !fs::is_empty(folder, error) || error) {
        failed.Reason = "the build folder " + folder + " is not an empty folder";
        return failed;
    }
    const TRecipe recipe = MakeRecipe(language, unpacked);
    if (!recipe.Refusal.empty()) {
        WriteTextFile("arena", logFile, "arena: " + recipe.Refusal + "\n");
        return Reject(recipe.Refusal, folder, logFile);
    }
    // Everything on standard error, so the log keeps the order of what was said. The upload
    // is copied into the folder, a file system of the sandbox's own, and built there.
    std::string command = "exec 1>&2; cd " + Quoted(unpacked) + " && ";
    if (!recipe.Top.empty()) command += "cd " + Quoted("./" + recipe.Top) + " && ";
    command += "cp -R . " + Quoted(folder) + " && cd " + Quoted(folder) + " && { " + recipe.Steps + "; }";
    const auto shown = HiddenPathsNamed(command, "", folder);
    if (std::find(shown.begin(), shown.end(), unpacked) == shown.end()) {
        failed.Reason = "the sandbox cannot show " + unpacked + " (a top-level folder, or one that holds the build folder)";
        return failed;
    }

    TProcessLimits process;
    process.CpuSeconds = limits.CpuSeconds;
    // Above the whole: the group's count, which names the CPU limit, ends a build first.
    process.ProcessCpuSeconds = limits.CpuSeconds + 5;
    process.Memory = limits.Memory;
    process.Writable = limits.Disk;
    process.FileSize = limits.Disk;
    const TSeatPlace place{true, folder, logFile, "build "};
    std::string why;
    auto link = StartProgram(0, command, process, place, why);
    if (!link) {
        failed.Reason = "the build could not start: " + why;
        return failed;
    }
    link->CloseInput();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.WallSeconds);
    const std::string ending = link->Ending(deadline);
    // The wait for the status counts whole milliseconds: it may end a little early.
    const bool late = ending.empty() && std::chrono::steady_clock::now() + std::chrono::milliseconds(10) >= deadline;
    // Waits for the supervisor, which ends what is left and copies the folder out.
    link->Close();

    if (late) return Reject("the build ran longer than " + Seconds(limits.WallSeconds) + " and was ended", folder, logFile);
    if (ending.empty()) {
        Empty(folder);
        failed.Reason = "the build ended without its exit status";
        return failed;
    }
    if (ending == SignalText(SIGXCPU))
        return Reject("the build used more than " + Seconds(limits.CpuSeconds) + " of CPU time", folder, logFile);
    const bool python = language == TLanguage::Python3;
    if (ending == WaitStatusText(W_EXITCODE(NoProgramStatus, 0)))
        return Reject("the build made no executable file bot", folder, logFile);
    if (ending != WaitStatusText(0)) {
        // A sandbox that could not be made fails the same way: not the entrant's fault.
        if (std::string broken; !SandboxWorks(broken)) {
            Empty(folder);
            failed.Reason = "no sandbox can be made for builds here: " + broken;
            return failed;
        }
        const std::string first = FirstError(logFile);
        return Reject("the build failed (" + ending + ")" + (first.empty() ? "" : ": " + first), folder, logFile);
    }
    // The copy out of the sandbox keeps regular files only, all of them 0644.
    const fs::path program = fs::path(folder) / (python ? "bot.py" : "bot");
    std::error_code fault;
    if (fs::symlink_status(program, fault).type() != fs::file_type::regular)
        return Reject(python ? "bot.py is not a regular file" : "the build made no executable file bot", folder, logFile);
    if (!python && chmod(program.c_str(), 0755) != 0) {
        Empty(folder);
        failed.Reason = "the program could not be made executable";
        return failed;
    }
    return {TBuildEnd::Built, RunCommand(language, folder), "", logFile};
}

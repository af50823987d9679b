#pragma once
// A program started as a user starts it from a shell: in a folder of its own, its output and
// error into files, its input from /dev/null.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "tests/common/TextFile.h"

struct TProgramRun {
    int Status = -1; // exit status; 128 + N for signal N, as a shell gives it
    std::string Out, Err;
};

// Runs the shell command in dir; its output goes to out<tag>.txt and err<tag>.txt there.
inline TProgramRun RunInFolder(const std::filesystem::path& dir, const std::string& command, const std::string& tag = "")
{
    const std::string line = "cd '" + dir.string() + "' && " + command + " > out" + tag + ".txt 2> err" + tag +
                             ".txt < /dev/null";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadTextFile(dir / ("out" + tag + ".txt")),
            ReadTextFile(dir / ("err" + tag + ".txt"))};
}

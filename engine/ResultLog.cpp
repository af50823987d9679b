#include "engine/ResultLog.h"

#include "system/Files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const std::string Dashes(62, '-');

// Any failure to open, write or close the log ends the program: a series whose results
// cannot be recorded is not worth playing on.
[[noreturn]] void LogFailure(const std::string& path, const char* what, int error)
{
    std::fprintf(stderr, "arena: cannot %s result log \"%s\": %s\n", what, path.c_str(), std::strerror(error));
    std::exit(EXIT_FAILURE);
}

// Appends one block. Only the header may create the file: a log that went missing during
// the series is a failure, not a fresh start that would lose the entries before it.
void AppendBlock(const std::string& path, const std::string& text, bool create = false)
{
    const char* step = "open";
    if (const int error = AppendToFile(path, text, create, &step); error != 0) LogFailure(path, step, error);
}

} // namespace

void OpenLog(const TGameData& game, const std::string& path)
{
    std::string text = Dashes + "\n Turnex: Registered players:\n";
    for (int i = 1; i <= game.Count; ++i) text += "   " + game.Player[i].Name.Str() + "\n";
    text += Dashes + "\n";
    AppendBlock(path, text, true);
}

void WriteGameEntry(const TGameData& game, int g, const std::string& path)
{
    std::string text = "Game " + std::to_string(g) + "\n ";
    for (int i = 1; i <= game.Count; ++i) text += " " + std::to_string(game.Player[i].Points);
    text += "\n";
    AppendBlock(path, text);
}

void WriteFinalResults(const TGameData& game, const std::string& path)
{
    std::string text = "Final results:\n";
    for (int i = 1; i <= game.Count; ++i)
        text += "  Player " + std::to_string(i) + " (" + game.Player[i].Name.Str() + "): " +
                std::to_string(game.Player[i].Points) + " points\n";
    text += "\n";
    AppendBlock(path, text);
}

#pragma once
// The entrants file: one entrant a line, "NAME = COMMAND" (a program, run like a seat
// program) or "NAME = @BOT" (a compiled bot by its folder name); "#" starts a comment.
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int MinEntrants = 4;
constexpr int MaxEntrants = 1000;

struct TEntrant {
    std::string Name;
    std::string Command; // the program's command; empty for a compiled bot
    std::string Bot;     // the bot's folder name; empty for a program
    int Line = 0;        // where the file names it

    // "@zentrax" or the command, as a seat setting takes it.
    std::string Seat() const { return Bot.empty() ? Command : "@" + Bot; }
};

struct TEntrantsFile {
    std::vector<TEntrant> Entrants;
    std::string Error; // "FILE:LINE: what is wrong"; empty when the file is fine
};

// isBot tells whether a folder name is a compiled bot that can take a seat; knownBots
// lists them for the message. Aliases ("bystry-vorn") are resolved to the folder first.
TEntrantsFile ParseEntrants(const std::string& text, const std::string& fileName,
                            const std::function<std::optional<std::string>(const std::string&)>& resolveBot,
                            const std::string& knownBots);

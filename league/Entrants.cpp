/*
 * Turns the text of an entrants file into a list, checking each line as it is read. A line loses
 * its comment and outer blanks, is split at its "=", has its name checked, and then becomes a
 * compiled bot or a command. The first problem ends the parse through fail, so the caller gets a
 * full list or an error, not both.
 */
#include "league/Entrants.h"

#include <map>
#include <sstream>

namespace {

std::string Trim(const std::string& s)
{
    // The carriage return counts as blank, so files with Windows line ends read the same.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool PrintableName(const std::string& name)
{
    // The unsigned type matters: as signed values, the bytes of UTF-8 letters would be negative
    // and fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '=') return false;
    return true;
}

} // namespace

TEntrantsFile ParseEntrants(const std::string& text, const std::string& fileName,
                            const std::function<std::optional<std::string>(const std::string&)>& resolveBot,
                            const std::string& knownBots)
{
    TEntrantsFile file;
    std::map<std::string, int> seen; // name -> line
    std::istringstream in(text);
    int number = 0;
    // Clears the entrants read so far, so an error never travels with half a list.
    auto fail = [&](int line, const std::string& what) {
        file.Error = fileName + ":" + std::to_string(line) + ": " + what;
        file.Entrants.clear();
        return file;
    };
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // A "#" starts a comment only at the start of a line or after a blank, so commands
        // like "bot --colour=#fff" keep theirs.
        std::string line = raw;
        // In "A = bot --c=#fff # red" the first "#" follows "=" and is passed over; the second
        // follows a blank and cuts the line there.
        for (std::size_t at = 0; (at = line.find('#', at)) != std::string::npos; ++at)
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
                line.resize(at);
                break;
            }
        line = Trim(line);
        if (line.empty()) continue;
        // The first "=" splits, so "A = bot --x=1" keeps "bot --x=1" as its command.
        const auto eq = line.find('=');
        if (eq == std::string::npos) return fail(number, "expected NAME = COMMAND or NAME = @BOT, not \"" + line + "\"");
        const std::string name = Trim(line.substr(0, eq));
        const std::string command = Trim(line.substr(eq + 1));
        if (name.empty()) return fail(number, "the entrant has no name (NAME = COMMAND)");
        if (!PrintableName(name)) return fail(number, "the name \"" + name + "\" holds a control character");
        if (name.size() > 64) return fail(number, "the name is longer than 64 characters");
        if (command.empty()) return fail(number, "\"" + name + "\" has an empty command");
        if (const auto it = seen.find(name); it != seen.end())
            return fail(number, "\"" + name + "\" is already an entrant (line " + std::to_string(it->second) + ")");
        seen[name] = number;
        TEntrant e;
        e.Name = name;
        e.Line = number;
        if (command[0] == '@') {
            const auto bot = resolveBot(command.substr(1));
            if (!bot) return fail(number, "no compiled bot " + command + " (the compiled bots: " + knownBots + ")");
            e.Bot = *bot;
        } else {
            e.Command = command;
        }
        file.Entrants.push_back(e);
        if (static_cast<int>(file.Entrants.size()) > MaxEntrants)
            return fail(number, "more than " + std::to_string(MaxEntrants) + " entrants");
    }
    if (static_cast<int>(file.Entrants.size()) < MinEntrants)
        return fail(number == 0 ? 1 : number, std::to_string(file.Entrants.size()) + " entrants; a league needs at least " +
                                                  std::to_string(MinEntrants));
    return file;
}

/*
 * Picks out of a seat's command the absolute paths that its sandbox has to show. The command is
 * cut into words at shell separators, and add checks each one against the file system and the
 * guarded folders before it enters a sorted set. A last pass drops paths that lie in a folder
 * already listed. Apart from asking for the working folder and the type of each path, it works on
 * the text of paths alone.
 */
#include "outside/HiddenPaths.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool Within(const fs::path& inner, const fs::path& outer)
{
    const std::string a = inner.string();
    const std::string b = outer.string();
    // The character after the prefix must be a slash, so "/srv/ab" is not within "/srv/a". The
    // root is let through separately because it already ends in its slash.
    return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && (b == "/" || a[b.size()] == '/'));
}

bool System(const fs::path& p)
{
    for (const char* root : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/proc", "/sys", "/dev"})
        if (Within(p, root)) return true;
    return false;
}

int Depth(const fs::path& p)
{
    int depth = 0;
    // A trailing slash yields an empty last part, which must not count: "/srv/" has depth 1,
    // "/home/user" has 2 and the root 0.
    for (const auto& part : p.relative_path()) depth += !part.empty();
    return depth;
}

} // namespace

std::vector<std::string> HiddenPathsNamed(const std::string& command, const std::string& seatInit,
                                          const std::string& seatFolder)
{
    std::error_code error;
    const fs::path working = fs::current_path(error);
    // Never shown whole: what holds the machine's users, the log or the seats.
    auto guarded = [&](const fs::path& folder) {
        if (Depth(folder) <= 1 || (Depth(folder) == 2 && *folder.relative_path().begin() == "home")) return true;
        if (!seatFolder.empty() && Within(seatFolder, folder)) return true;
        return !working.empty() && Within(working, folder);
    };
    std::set<std::string> paths;
    auto add = [&](const std::string& word, bool withFolder) {
        // Normalizing first lets the prefix tests work on text: "/srv/../etc/x" becomes "/etc/x"
        // and is turned away as a system path.
        const fs::path p = fs::path(word).lexically_normal();
        if (p.empty() || !p.is_absolute() || System(p) || (!seatFolder.empty() && Within(p, seatFolder))) return;
        // With error passed, a path that does not exist throws nothing; it is neither folder nor
        // regular file and adds nothing.
        const auto type = fs::status(p, error).type();
        if (type == fs::file_type::directory) {
            if (!guarded(p)) paths.insert(p.string());
        } else if (type == fs::file_type::regular) {
            // "/srv/bot/run" shows "/srv/bot", but "/opt/run" is shown alone, since "/opt" has
            // depth 1 and is guarded.
            paths.insert(withFolder && !guarded(p.parent_path()) ? p.parent_path().string() : p.string());
        }
    };
    if (!seatInit.empty()) add(seatInit, false);
    // Words as the shell splits them, and the paths inside options such as --model=/srv/m.
    static const std::string separators = " \t\n;&|<>()'\"`=:";
    for (std::size_t start = 0; start < command.size();) {
        // Without a further separator the search gives npos, which min turns into the end of the
        // command.
        const std::size_t end = std::min(command.find_first_of(separators, start), command.size());
        if (end > start && command[start] == '/') add(command.substr(start, end - start), true);
        start = end + 1;
    }
    // A folder already shown shows what lies in it.
    std::vector<std::string> list;
    // The set's order puts a folder before the paths inside it, so looking at what is already in
    // list is enough.
    for (const auto& p : paths)
        if (std::none_of(list.begin(), list.end(), [&](const std::string& shown) { return Within(p, shown); }))
            list.push_back(p);
    return list;
}

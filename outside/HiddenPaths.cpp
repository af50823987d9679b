#include "outside/HiddenPaths.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool IsHiddenRoot(const fs::path& p) { return p == "/tmp" || p == "/run"; }

// Under /tmp or /run, and not one of them.
bool UnderHiddenRoot(const fs::path& p)
{
    auto it = p.begin();
    if (it == p.end() || *it != "/") return false;
    if (++it == p.end() || (*it != "tmp" && *it != "run")) return false;
    return ++it != p.end() && !it->empty();
}

} // namespace

std::vector<std::string> HiddenPathsNamed(const std::string& command, const std::string& seatInit)
{
    std::set<std::string> paths;
    std::error_code error;
    auto add = [&](const std::string& word, bool withFolder) {
        const fs::path p = fs::path(word).lexically_normal();
        // Sockets and pipes stay hidden: they are what the private /tmp and /run are for.
        const auto type = fs::status(p, error).type();
        if (!UnderHiddenRoot(p) || (type != fs::file_type::regular && type != fs::file_type::directory)) return;
        if (!withFolder || fs::is_directory(p, error) || IsHiddenRoot(p.parent_path())) paths.insert(p.string());
        else paths.insert(p.parent_path().string());
    };
    add(seatInit, false);
    // Words as the shell splits them, and the paths inside options such as --model=/tmp/m.
    static const std::string separators = " \t\n;&|<>()'\"`=:";
    for (std::size_t start = 0; start < command.size();) {
        const std::size_t end = std::min(command.find_first_of(separators, start), command.size());
        if (end > start && command[start] == '/') add(command.substr(start, end - start), true);
        start = end + 1;
    }
    // A folder already shown shows what lies in it.
    std::vector<std::string> list;
    for (const auto& p : paths)
        if (std::none_of(list.begin(), list.end(), [&](const std::string& shown) { return p.rfind(shown + "/", 0) == 0; }))
            list.push_back(p);
    return list;
}

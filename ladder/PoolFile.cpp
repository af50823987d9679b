/*
 * Stores the pool as one JSON object a line and reads it back in the same order, so an entrant's
 * line position stays its index.
 */
#include "ladder/PoolFile.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "store/ReplaceFile.h"
#include "system/Files.h"

std::string WritePoolFile(const std::string& path, const std::vector<TEntrant>& pool)
{
    std::string text;
    // dump() escapes line breaks inside strings, so an entrant cannot spill over into a second
    // line.
    for (const TEntrant& e : pool) text += nlohmann::json{{"name", e.Name}, {"command", e.Command}, {"bot", e.Bot}}.dump() + "\n";
    return ReplaceFile(path, text);
}

std::optional<std::vector<TEntrant>> ReadPoolFile(const std::string& path)
{
    std::string text;
    if (!ReadTextFile(path, text)) return std::nullopt;
    std::vector<TEntrant> pool;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        // With exceptions off, broken text parses to a discarded value, which is no object: one
        // bad or blank line rejects the whole file instead of shifting the later indices.
        if (!j.is_object()) return std::nullopt;
        TEntrant e;
        e.Name = j.value("name", std::string());
        e.Command = j.value("command", std::string());
        e.Bot = j.value("bot", std::string());
        pool.push_back(e);
    }
    return pool;
}

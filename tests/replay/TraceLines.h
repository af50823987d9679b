/*
 * Lets WriteTrace write into a memory stream and parses the result, so tests can compare fields
 * instead of text.
 */
#pragma once
// The trace of a replay as parsed JSON objects, one per line.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "replay/Trace.h"

inline std::vector<nlohmann::json> TraceLines(const TReplay& replay)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    const bool ok = WriteTrace(replay, -1, out);
    // Closing flushes the stream; text and size are final only after it.
    std::fclose(out);
    std::vector<nlohmann::json> lines;
    std::istringstream in(std::string(text, size));
    std::free(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // A failed trace gives no lines, even if some were written.
    if (!ok) lines.clear();
    return lines;
}

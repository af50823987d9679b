/*
 * Turns series and reports into the text that a league and its tasks exchange, and back again.
 * LeagueKey yields the key that BatchText and ReportFileText put in their first line; ParseBatch
 * hands that key back for its caller to compare, while ReportOfFile compares it itself. The
 * writers and readers share one layout, so a change to either side needs the same change in the
 * other.
 */
#include "league/SlurmFiles.h"

#include <cstdio>
#include <sstream>

std::string LeagueKey(const std::string& identity, const std::string& folder)
{
    // FNV-1a: the same key in every program and on every node.
    std::uint64_t hash = 1469598103934665603ull;
    // The newline keeps the two parts apart: "ab" with "c" hashes differently from "a" with "bc".
    for (const char c : identity + '\n' + folder) {
        // Without the cast, a signed char above 127 would sign-extend and change the upper bits of
        // the hash on some platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string BatchText(const std::string& key, const std::vector<TSlurmSeries>& series)
{
    std::string text = "league " + key + "\n";
    for (const auto& s : series) {
        text += std::to_string(s.Index) + " " + std::to_string(s.Seed);
        for (const int e : s.LineUp) text += " " + std::to_string(e);
        text += "\n";
    }
    return text;
}

TSlurmBatch ParseBatch(const std::string& text)
{
    TSlurmBatch batch;
    std::istringstream in(text);
    std::string line, word;
    std::getline(in, line);
    std::istringstream head(line);
    if (!(head >> word) || word != "league" || !(head >> batch.Key)) {
        batch.Error = "does not start with \"league KEY\"";
        return batch;
    }
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TSlurmSeries s;
        // The last read has to fail: a seventh word makes the line malformed, and so does a blank
        // line. Series read before it stay in the batch, so callers must look at Error first.
        if (!(fields >> s.Index >> s.Seed >> s.LineUp[0] >> s.LineUp[1] >> s.LineUp[2] >> s.LineUp[3]) || fields >> word) {
            batch.Error = "has a malformed line after series " + std::to_string(batch.Series.size());
            return batch;
        }
        batch.Series.push_back(s);
    }
    return batch;
}

std::string ReportFileName(const TSlurmSeries& series)
{
    std::string name = "series-" + std::to_string(series.Index) + "-";
    for (std::size_t i = 0; i < series.LineUp.size(); ++i) name += (i ? "." : "") + std::to_string(series.LineUp[i]);
    return name + ".report";
}

std::string ReportFileText(const std::string& key, const std::string& report) { return "league " + key + "\n" + report; }

std::optional<std::string> ReportOfFile(const std::string& key, const std::string& text)
{
    const std::string head = "league " + key + "\n";
    // The newline in head makes the whole key count, so key "12" does not match a file of "123". A
    // file with nothing after its head gives an empty report, not nullopt.
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;
    return text.substr(head.size());
}

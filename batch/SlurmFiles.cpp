/*
 * Turns series jobs and reports into text and back; the callers read and write the files
 * themselves. BatchText and ParseBatch share one format, and ReportFileText and ReportOfFile
 * another, so the two sides of each pair must change together. Both formats open with a "batch
 * KEY" line that ties the text to one run.
 */
#include "batch/SlurmFiles.h"

#include <cctype>
#include <sstream>

#include <fmt/format.h>

std::string RunKey(const std::string& identity, const std::string& folder)
{
    // FNV-1a: the same key in every program and on every node.
    std::uint64_t hash = 1469598103934665603ull;
    // The newline keeps the parts distinct: without it "ab" with "c" and "a" with "bc" would hash
    // the same bytes.
    for (const char c : identity + '\n' + folder) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

std::string BatchText(const std::string& key, const std::vector<TSeriesJob>& jobs)
{
    std::string text = "batch " + key + "\n";
    // The order of jobs matters: array task i plays the i-th of these lines, counted from 0.
    for (const auto& j : jobs) text += fmt::format("{} {}{}{}\n", j.Index, j.Seed, j.Detail.empty() ? "" : " ", j.Detail);
    return text;
}

TSlurmBatch ParseBatch(const std::string& text)
{
    TSlurmBatch batch;
    std::istringstream in(text);
    std::string line, word;
    std::getline(in, line);
    std::istringstream head(line);
    if (!(head >> word) || word != "batch" || !(head >> batch.Key)) {
        batch.Error = "does not start with \"batch KEY\"";
        return batch;
    }
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TSeriesJob j;
        // An empty line is malformed too. Jobs read before the bad line stay in batch, so callers
        // must look at Error first.
        if (!(fields >> j.Index >> j.Seed) || j.Index < 0) {
            batch.Error = "has a malformed line after series " + std::to_string(batch.Jobs.size());
            return batch;
        }
        // The detail is the words after the seed, one space apart.
        for (std::string w; fields >> w;) j.Detail += (j.Detail.empty() ? "" : " ") + w;
        batch.Jobs.push_back(j);
    }
    return batch;
}

std::string ReportFileName(const TSeriesJob& job)
{
    std::string detail = job.Detail;
    // Only letters and digits reach the name: no word can make it a path elsewhere.
    for (char& c : detail)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '.';
    return fmt::format("series-{}-{}.report", job.Index, detail);
}

std::string ReportFileText(const std::string& key, const std::string& report) { return "batch " + key + "\n" + report; }

std::optional<std::string> ReportOfFile(const std::string& key, const std::string& text)
{
    const std::string head = "batch " + key + "\n";
    // The newline in head makes the whole key match, not just its beginning.
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;
    return text.substr(head.size());
}

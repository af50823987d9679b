/*
 * Sorts the series that ended into failed and finished ones for the report, and writes output
 * files under the program name arena-eval.
 */
#include "eval/RunOutput.h"

#include "system/Files.h"

TRunFacts RunFactsOf(std::uint64_t first, int planned, const std::vector<TSeriesResult>& all, bool interrupted, bool stopped,
                     int games, bool hunters, std::vector<TSeriesResult>& finished)
{
    TRunFacts facts{first, planned, 0, {}, interrupted, games, hunters, stopped, all};
    for (const auto& r : all) (r.Failed ? facts.Failed : finished).push_back(r);
    // finished is appended to and never cleared, so this count is right only when the caller
    // passes it empty.
    facts.Finished = static_cast<int>(finished.size());
    return facts;
}

bool WriteOutput(const std::string& path, const std::string& text, bool append)
{
    return WriteTextFile("arena-eval", path, text, append);
}

/*
 * Reads the record files in the order given, joins them, checks that the output files can be
 * written, then prints the table and writes the files. A failure up to that check ends in Refuse,
 * before any table appears; a later write failure shows in the exit status instead. The summary is
 * worked out afresh from the joined series, so its means and intervals are not put together from
 * the shards' own figures.
 */
#include "eval/MergeRuns.h"

#include <cstdio>

#include "eval/Json.h"
#include "eval/Merge.h"
#include "eval/Plot.h"
#include "eval/RunOutput.h"
#include "eval/Summary.h"
#include "front/Error.h"
#include "system/Files.h"

namespace {

// Every refusal before the work starts, in the one shape every program uses.
int Refuse(const std::string& message) { return Report("arena-eval", TError{message}); }

} // namespace

int MergeRuns(const TEvalOptions& options)
{
    std::vector<TRunRecord> records;
    for (const auto& path : options.MergeFiles) {
        std::string text, error;
        if (!ReadTextFile(path, text)) return Refuse("--merge: cannot read " + path);
        auto record = RunFromJson(text, error);
        if (!record) return Refuse("--merge: " + path + ": " + error);
        records.push_back(*record);
    }
    std::string error;
    const auto merged = MergeRecords(records, options.MergeFiles, error);
    if (!merged) return Refuse("--merge: " + error);
    for (const std::string* path : {&options.Json, &options.Plot})
        if (!path->empty() && !CanWrite(*path, error)) return Refuse(error);
    std::vector<TSeriesResult> finished;
    const TRunHeader& h = *merged->Header;
    // Fills finished as well, so it has to come before Summarise, which reads it.
    const TRunFacts facts = RunFactsOf(h.FirstSeed, h.Planned, merged->All, h.Interrupted, h.Stopped, merged->Games,
                                       options.Hunters, finished);
    const TSummary summary = Summarise(finished, merged->Games);
    std::fputs(ReportText(facts, summary, {}).c_str(), stdout);
    std::fflush(stdout);
    bool written = true;
    if (!options.Json.empty()) written &= WriteOutput(options.Json, RunToJson(h, merged->All, summary));
    if (!options.Plot.empty()) written &= WriteOutput(options.Plot, PlotSvg(summary, nullptr, options.Hunters));
    // Failed series in the shards make the exit status a failure even when both files were
    // written.
    return written && facts.Failed.empty() ? ExitDone : ExitFailed;
}

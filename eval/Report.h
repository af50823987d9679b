#pragma once
// The text report at the end of a run: what was played, failures, the table per seat and
// the line naming the best contestant.
#include <cstdint>
#include <string>
#include <vector>

#include "eval/SeriesResult.h"
#include "eval/Summary.h"

struct TRunFacts {
    std::uint64_t FirstSeed = 0;
    int Planned = 0;  // series asked for
    int Finished = 0; // series played to the end
    std::vector<TSeriesResult> Failed;
    bool Interrupted = false;
    int Games = 74;
};

// changes: one per seat from CompareRuns, or empty without --compare.
std::string ReportText(const TRunFacts& facts, const TSummary& summary, const std::vector<TSeatChange>& changes);

// "Best contestant: ..." with whether its lead over the second is significant at 95 %.
std::string BestLine(const TSummary& summary);

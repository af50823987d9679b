#pragma once
// The text report at the end of a run: what was played, failures, the table per seat and
// the line naming the best contestant.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesResult.h"
#include "eval/Change.h"
#include "eval/Summary.h"

struct TRunFacts {
    std::uint64_t FirstSeed = 0;
    int Planned = 0;  // series asked for
    int Finished = 0; // series played to the end
    std::vector<TSeriesResult> Failed;
    bool Interrupted = false;
    int Games = 74;
    bool Hunters = false; // the hunters' rows are shown
    bool Stopped = false; // --strict stopped the run
    std::vector<TSeriesResult> All; // every series that ended, for the lines on faults
};

// One line per contestant seat with faults (an outside program's bad turns or end, a
// compiled bot's crash): in how many series,
// and where and how in the first of them.
std::string FaultText(const std::vector<TSeriesResult>& series, const TSummary& summary);

// The text cut to width columns with an ellipsis at the end when it is longer.
std::string Shortened(const std::string& text, std::size_t width);

// comparison: from CompareRuns, or nothing without --compare.
std::string ReportText(const TRunFacts& facts, const TSummary& summary, const std::optional<TComparison>& comparison);

// The lines under the table of a comparison: how the change was measured, renamed seats, notes.
std::string ComparisonText(const TSummary& summary, const TComparison& comparison);

// "Best contestant: ..." with whether its lead over the second is significant at 95 %.
std::string BestLine(const TSummary& summary);

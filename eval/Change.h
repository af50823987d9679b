#pragma once
// A run against an earlier one, seat by seat. Runs that played some of the same seeds played
// the same mazes there, so they are compared series by series on those seeds, and most of the
// luck of the mazes cancels; runs with fewer than two seeds in common are compared as two
// independent samples.
#include <cstddef>
#include <string>
#include <vector>

#include "eval/Statistics.h"
#include "eval/Summary.h"

enum class TChangeMethod {
    Paired,   // the mean of the differences seed by seed, with its t-interval
    Unpaired, // the difference of the means, with Welch's interval
};

struct TSeatChange {
    bool Matched = false;   // the earlier run had this seat
    TDifference Change;     // this run minus the earlier one
    bool Identical = false; // paired, and the same points in every shared series
    std::string OldName;    // its name there
};

struct TComparison {
    std::string Earlier; // the record compared against, as named on the command line
    TChangeMethod Method = TChangeMethod::Unpaired;
    std::size_t SharedSeeds = 0;   // seeds both runs finished
    std::size_t Series = 0;        // series this run finished
    std::size_t EarlierSeries = 0; // and the earlier one
    // One per seat of this run: the earlier run's seat of the same number, whatever its name
    // (the name is what a new version of a bot changes).
    std::vector<TSeatChange> Seats;
    std::vector<std::string> Notes; // said under the table, such as a seat now played by its port

    // Every seat found again, each with the same points in every shared series.
    bool Identical() const;
};

TComparison CompareRuns(const TSummary& now, const TSummary& before);

// "paired" or "unpaired", as the record and the report name it.
const char* MethodName(TChangeMethod method);

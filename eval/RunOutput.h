#pragma once
// What a run of arena-eval, or a merge of runs, prints and writes after its series.
#include <cstdint>
#include <vector>

#include "eval/Options.h"
#include "eval/Report.h"

// The facts of a run for its report; the finished series (not failed) go to finished.
TRunFacts RunFactsOf(std::uint64_t first, int planned, const std::vector<TSeriesResult>& all, bool interrupted, bool stopped,
                     int games, bool hunters, std::vector<TSeriesResult>& finished);

// Writes text to path whole; says so on standard error when it cannot.
bool WriteOutput(const std::string& path, const std::string& text, bool append = false);

#pragma once
// The JSON record of a run: every series (seed, running totals per game, final points, or
// why it failed) and the summary, for scripts, plots and a later --compare.
#include <optional>
#include <string>
#include <vector>

#include "eval/SeriesResult.h"
#include "eval/Summary.h"

std::string RunToJson(const std::vector<TSeriesResult>& series, const TSummary& summary, bool interrupted);

struct TRunRecord {
    int Games = 0;
    std::vector<TSeriesResult> Series; // finished series only
};

// Reads the series of a written record back; an error text when the text is not one.
std::optional<TRunRecord> RunFromJson(const std::string& text, std::string& error);

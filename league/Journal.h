#pragma once
// The journal of a league: a first line that names the league (its entrants and settings),
// then one line for every series as soon as it ends. A run that was killed continues from
// it with --resume; only the series that had not ended are played again.
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesResult.h"

// The first line: the league's identity as JSON text; --resume compares it.
std::string JournalHeader(const std::string& identity);
// One series as a line: its line-up (the detail), and per seat 1 to 4 its points, bad turns,
// program end, name and faults.
std::string JournalRecord(const TSeriesResult& result);

struct TJournal {
    std::vector<TSeriesResult> Series; // the final points as the one row of totals
    std::string Error;     // the file is not a journal of this league
    bool TornEnd = false;  // the last record was cut short (and is to be dropped)
    std::size_t GoodBytes = 0; // the length of the whole records
};

// Reads a journal written for identity.
TJournal ReadJournal(const std::string& text, const std::string& identity);

#pragma once
// The JSON record of a run: every series (seed, running totals per game, final points, or
// why it failed) and the summary, for scripts, plots and a later --compare.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eval/Options.h"
#include "batch/SeriesResult.h"
#include "eval/Change.h"
#include "eval/Summary.h"

std::string RunToJson(const std::vector<TSeriesResult>& series, const TSummary& summary, bool interrupted);

// What a run planned and with which settings, so that shards of one run can be put back
// together and runs that cannot be compared are known.
struct TRunHeader {
    std::uint64_t FirstSeed = 0;
    int Planned = 0; // series planned, seeds FirstSeed .. FirstSeed + Planned - 1
    bool Interrupted = false;
    bool Stopped = false;  // --strict stopped it
    std::string Settings;  // a JSON object: games, seats, time limits, sandbox

    bool operator==(const TRunHeader&) const = default;
};

// The settings object of a run: seats as given ("@NAME", a command, or null for the bot
// of the registration order) and everything else that changes what a series plays.
std::string SettingsJson(const TEvalOptions& options, const std::vector<std::string>& seats);

// The whole record: the header, every series with all it reported, the summary, and with
// --compare the change of every seat and how it was measured.
std::string RunToJson(const TRunHeader& header, const std::vector<TSeriesResult>& series, const TSummary& summary,
                      const TComparison* comparison = nullptr);

struct TRunRecord {
    int Games = 0;
    std::vector<TSeriesResult> Series; // finished series only
    std::vector<TSeriesResult> All;    // every series, failed ones too, with everything read
    std::optional<TRunHeader> Header;  // nothing in a record of an older arena-eval
    std::vector<std::string> Kinds;    // per seat "outside" or "compiled"; empty in older records
};

// Reads the series of a written record back; an error text when the text is not one.
std::optional<TRunRecord> RunFromJson(const std::string& text, std::string& error);

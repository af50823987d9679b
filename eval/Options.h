#pragma once
// Command-line options of arena-eval, declared once (front/CommandLine.h): the parser and
// --help are both made from the declaration, so a new option is one new line there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "outside/Seats.h"

struct TEvalOptions {
    int Series = 20;
    std::optional<std::uint64_t> Seed; // nothing: from the clock
    int Jobs = 0;                      // 0: one per core
    int Games = 74;
    std::string Json;    // write every series and the summary here
    std::string Compare; // an earlier --json file to compare against
    std::string Log;     // append every series in the result-log format here
    std::string Plot;    // draw the table as an SVG chart here
    TOutsideConfig Outside; // contestant seats played by outside programs, and their time limits
    std::string SeatDirs;   // the seat programs' folders go here, one per series; empty: a temporary folder
    std::string Replays;    // one replay file per series goes here; empty: none
    std::string SeatLogs;   // each seat program's standard error as DIR/<seed>-seat-<n>.txt; empty: relayed
    bool Strict = false;    // stop the run at the first bad turn or program end
    bool Force = false;     // --compare even runs of other games per series
    bool Hunters = false;   // show the hunters' rows in the table and chart
    int ShardIndex = 0;     // --shard K/N: K (1..N); 0: the whole range
    int ShardCount = 0;
    bool Merge = false;     // --merge: the table of earlier --json runs, nothing played
    std::vector<std::string> MergeFiles;
    bool Help = false;
};

struct TParsed {
    TEvalOptions Options;
    // Empty when the arguments are fine; else what arena-eval says after its name: the fault
    // in one line and the usage line under it.
    std::string Error;
};

// Accepts "--name value" and "--name=value".
TParsed ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

// Every option as --help lists it: "--series", "N" (empty for a flag).
std::vector<std::pair<std::string, std::string>> OptionUsages();

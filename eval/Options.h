#pragma once
// Command-line options of arena-eval. One table describes every option; the parser and
// --help are both made from it, so a new option is one new row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    bool Help = false;
};

struct TOptionRow {
    std::string_view Name;  // "--series"
    std::string_view Value; // "N"; empty for a flag
    std::string_view Help;
    // Applies the value; an error text when the value is not acceptable.
    std::optional<std::string> (*Apply)(TEvalOptions& options, std::string_view value);
};

const std::vector<TOptionRow>& OptionTable();

struct TParsed {
    TEvalOptions Options;
    std::string Error; // empty when the arguments are fine
};

// Accepts "--name value" and "--name=value".
TParsed ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

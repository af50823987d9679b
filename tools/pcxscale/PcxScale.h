#pragma once
// The whole pcxscale run: read, shrink, set the grey ramp, write.

#include <ostream>
#include <string>
#include <vector>

namespace pcxscale {

constexpr int ExitRefused = 1;   // bad command line, unreadable or unusable input
constexpr int ExitIoError = 2;   // input cut short, output not writable

// args excludes the program name. Writes the picture to the "-o" file or to standardOut,
// messages to errors. Nothing is written when the input is refused.
int RunPcxScale(const std::vector<std::string>& args, std::ostream& standardOut, std::ostream& errors);

}  // namespace pcxscale

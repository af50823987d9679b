#pragma once
// The pcxscale command line, taken from left to right.

#include <string>
#include <vector>

namespace pcxscale {

struct TArguments {
    int Factor = 2;
    std::string Input;      // empty: nothing to do
    std::string Output;     // empty: standard output
    bool Invert = false;
    std::string Error;      // set when the command line is refused
};

// "--size" N, "-o" FILE, "--invert"; anything else is the input name (the last one wins).
TArguments ParseArguments(const std::vector<std::string>& args);

}  // namespace pcxscale

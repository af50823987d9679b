#pragma once
// The pcxscale command line. Its words are fixed by the tool's format: "--size" N, "-o" FILE,
// "--invert", and any other word, one with dashes included, is the input name (the last one
// wins). A general option parser would refuse "-x" or read "--size=4" as an option, so the
// tool keeps its own loop; its refusals take the shape every program shares (front/Error.h).

#include <string>
#include <vector>

namespace pcxscale {

struct TArguments {
    int Factor = 2;
    std::string Input;      // empty: nothing to do
    std::string Output;     // empty: standard output
    bool Invert = false;
    // Set when the command line is refused: the fault in one line and the usage line under it.
    std::string Error;
};

TArguments ParseArguments(const std::vector<std::string>& args);

}  // namespace pcxscale

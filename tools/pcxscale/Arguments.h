#pragma once
// The pcxscale command line, declared once (front/CommandLine.h) for the parser and --help.

#include <string>
#include <vector>

namespace pcxscale {

struct TArguments {
    int Factor = 2;
    std::string Input;      // empty: nothing to do
    std::string Output;     // empty: standard output
    bool Invert = false;
    bool Help = false;      // --help: nothing else is done
    // Set when the command line is refused: the fault in one line and the usage line under it.
    std::string Error;
};

// "--size" N, "-o" FILE, "--invert"; any other argument is the input name (the last one wins).
TArguments ParseArguments(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace pcxscale

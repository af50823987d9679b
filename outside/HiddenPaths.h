#pragma once
// A sandbox gets a private, empty /tmp and /run, so no socket there is in reach (a terminal
// multiplexer's, an agent's, a desktop bus). A program kept under /tmp, or a build made
// there, would vanish with them: what a seat command names by absolute path is shown again,
// read-only.
#include <string>
#include <vector>

// The paths under /tmp or /run that command names and that exist, and seatInit when it is
// there, sorted (a folder before what lies in it). A named file brings its folder, since a
// program's modules and data lie beside it, unless that folder is /tmp or /run itself,
// whose other files stay hidden.
std::vector<std::string> HiddenPathsNamed(const std::string& command, const std::string& seatInit);

#pragma once
// A sandbox shows the system's programs and libraries and hides the rest of the machine.
// A seat's own program lies elsewhere, so what the seat command names by absolute path is
// shown again, read-only: a named file with the folder it lies in (a program's modules and
// data lie beside it), a named folder whole. Never shown: the system folders (shown anyway,
// or never: /etc, /proc, /sys, /dev), the root, a top-level folder or a home folder whole,
// a folder that holds the seat's folder or arena's working folder (the log and the other
// seats lie there: a file named in one is shown alone), and sockets, pipes and devices.
#include <string>
#include <vector>

// The paths to show for command, and seatInit (alone) when it is there, sorted (a folder
// before what lies in it). `seatFolder` is the seat's folder, a file system of its own.
std::vector<std::string> HiddenPathsNamed(const std::string& command, const std::string& seatInit,
                                          const std::string& seatFolder = "");

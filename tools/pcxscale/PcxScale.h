#pragma once
// The whole pcxscale run: read, shrink, set the grey ramp, write.

#include <ostream>
#include <string>
#include <vector>

namespace pcxscale {

// args excludes the program name. Writes the picture to the "-o" file or to standardOut,
// messages to errors; answers the exit status (front/ExitStatus.h). Nothing is written when
// the input is refused.
int RunPcxScale(const std::vector<std::string>& args, std::ostream& standardOut, std::ostream& errors);

}  // namespace pcxscale

#pragma once
// Commands the programs print for their user to paste: every word safe for /bin/sh.
#include <string>

// A word for /bin/sh: as it is when it is plain, else in single quotes.
std::string ShellQuoted(const std::string& text);

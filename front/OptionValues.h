#pragma once
// The kinds of option values more than one program takes, each refused in the same words.
#include <optional>
#include <string>
#include <string_view>

#include "front/CommandLine.h"

// The whole number of text when it lies from low to high; nothing for anything else.
std::optional<int> ReadWholeNumber(std::string_view text, int low, int high);

// A whole number from low to high into out: "--series needs a whole number from 1 to 10000, not "x"".
TTakeValue WholeNumber(std::string option, int low, int high, int& out);

// A file or folder name into out; it cannot be empty.
TTakeValue FileName(std::string option, std::string& out);

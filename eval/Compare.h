#pragma once
// Whether a run can be compared with an earlier one and say something about the bot: the
// same games per series, and each seat played by the same kind of player.
#include <string>

#include "eval/Json.h"
#include "eval/Options.h"

// Empty when it can; else why not, with the way to compare anyway (--force).
std::string CheckComparable(const TRunRecord& before, const TEvalOptions& options);

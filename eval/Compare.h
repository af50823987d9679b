#pragma once
// Whether a run can be compared with an earlier one and say something about the bot: the
// same games per series. A seat played by another kind of player is compared too, with a
// note: a bot ported to an outside program is meant to play as the compiled one did.
#include <string>
#include <vector>

#include "eval/Json.h"
#include "eval/Options.h"

struct TComparable {
    std::string Refusal;            // empty when it can; else why not, with the way to compare anyway (--force)
    std::vector<std::string> Notes; // what to keep in mind about the comparison
};

TComparable CheckComparable(const TRunRecord& before, const TEvalOptions& options);

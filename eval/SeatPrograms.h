#pragma once
// Who sits where in a series. Runs in the worker right before the registrations are
// committed into the seats, so a seat can be given to another player there.
#include <cstdint>

#include "eval/Options.h"

// The registered bots keep the seats their registration order gave them, except the seats
// given to outside programs: those start once per series, here in the worker.
void SetUpSeats(const TEvalOptions& options, std::uint64_t seed);

#pragma once
// arena-eval: many seeded series on every core, and statistics of the points per seat.
#include <cstdint>
#include <functional>

#include "eval/Options.h"

struct TEvalHooks {
    // The module initialisations that register the players (engine/Modules.h).
    std::function<void()> InitModules;
    // Seat set-up in the worker before the commit (eval/Seats.h).
    std::function<void(const TEvalOptions& options, std::uint64_t seed)> SetUpSeats;
};

int EvalMain(int argc, char** argv, const TEvalHooks& hooks);

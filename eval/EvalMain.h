#pragma once
// arena-eval: many seeded series on every core, and statistics of the points per seat.
#include <cstdint>
#include <functional>
#include <string>

#include "eval/Options.h"

struct TEvalHooks {
    // The module initialisations that register the players (bots/Modules.h).
    std::function<void()> InitModules;
    // Seat set-up in the worker before the commit (eval/SeatPrograms.h).
    std::function<void(const TEvalOptions& options, std::uint64_t seed)> SetUpSeats;
    // Seats that name a compiled bot ("@NAME"): taken out of the outside seats before
    // anything looks at those, then seated once, right after InitModules and before any
    // series. Each gives an error text when a seat cannot be given so.
    std::function<std::string(TOutsideConfig& outside)> TakeNamedSeats = nullptr;
    std::function<std::string()> SeatNamedBots = nullptr;
};

int EvalMain(int argc, char** argv, const TEvalHooks& hooks);

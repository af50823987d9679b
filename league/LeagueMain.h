#pragma once
// arena-league: ranks the entrants of a file by a skill rating over many series of four.
#include <functional>
#include <optional>
#include <string>

#include "league/Schedule.h"

struct TLeagueHooks {
    // The module initialisations that register the players (bots/Modules.h).
    std::function<void()> InitModules;
    // The folder of a compiled bot that can take a seat ("bystry-vorn" names pathbot), or nothing.
    std::function<std::optional<std::string>(const std::string& name)> ResolveBot;
    // "@a, @b, ..." for messages.
    std::function<std::string()> KnownBots;
    // In the worker, before the series: seats the compiled bots named per seat (empty: none);
    // an error text when that cannot be done.
    std::function<std::string(const std::array<std::string, 4>& bots)> SeatBots;
    // The seat a compiled bot (by folder) must sit in, 0 when any seat will do.
    std::function<int(const std::string& folder)> FixedSeat;
};

int LeagueMain(int argc, char** argv, const TLeagueHooks& hooks);

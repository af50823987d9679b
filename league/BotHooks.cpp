#include "league/BotHooks.h"

#include "bots/BotUnits.h"
#include "bots/Modules.h"
#include "bots/NamedSeats.h"

namespace {

// The folder, so that two names of one bot (@bystry-vorn, @pathbot) are one bot. The bot
// of the hunters takes no contestant seat.
std::optional<std::string> ResolveBot(const std::string& name)
{
    const TBotUnit* unit = FindBotUnit(name);
    if (unit == nullptr || unit->Hunters) return std::nullopt;
    return std::string(unit->Name);
}

int FixedSeat(const std::string& folder)
{
    const TBotUnit* unit = FindBotUnit(folder);
    return unit != nullptr ? unit->Seat : 0;
}

std::string SeatBots(const std::array<std::string, 4>& bots)
{
    TNamedSeats named;
    for (int s = 0; s < 4; ++s) named.Name[s + 1] = bots[static_cast<std::size_t>(s)];
    std::string error;
    return SeatNamedBots(named, error) ? std::string() : error;
}

} // namespace

TLeagueHooks CompiledBotHooks() { return TLeagueHooks{InitModules, ResolveBot, SeatableBots, SeatBots, FixedSeat}; }

/*
 * Gives contestant seats to compiled bots in two steps. TakeNamedSeats checks each "@NAME" and
 * moves it from the settings into TNamedSeats; SeatNamedBots later collects what that bot's Init
 * registers and swaps the player into the seat. Both stop at the first bad seat, and seats handled
 * before it stay changed.
 */
#include "bots/NamedSeats.h"

#include "bots/BotUnits.h"
#include "player/Registry.h"

namespace {

std::string KnownBots()
{
    std::string list;
    for (const TBotUnit& unit : BotUnits()) list += (list.empty() ? "@" : ", @") + std::string(unit.Name);
    return list;
}

} // namespace

bool TNamedSeats::Any() const
{
    for (int n = 1; n <= ContestantSeats; ++n)
        if (!Name[n].empty()) return true;
    return false;
}

bool TakeNamedSeats(std::string (&settings)[ContestantSeats + 1], TNamedSeats& named, std::string& error)
{
    for (int n = 1; n <= ContestantSeats; ++n) {
        std::string& command = settings[n];
        if (command.empty() || command[0] != '@') continue;
        const std::string name = command.substr(1);
        if (FindBotUnit(name) == nullptr) {
            error = "seat " + std::to_string(n) + ": no bot folder bots/" + name + " (the compiled bots: " + KnownBots() + ")";
            return false;
        }
        named.Name[n] = name;
        command.clear();
    }
    return true;
}

bool SeatNamedBots(const TNamedSeats& named, std::string& error)
{
    for (int n = 1; n <= ContestantSeats; ++n) {
        if (named.Name[n].empty()) continue;
        // TNamedSeats holds names, not units, hence the second lookup; an unknown name yields no
        // players and fails the count below.
        const TBotUnit* unit = FindBotUnit(named.Name[n]);
        const auto players = unit != nullptr ? CollectRegistrations(unit->Init) : std::vector<PDefaultPlayer>();
        const std::string which = "seat " + std::to_string(n) + ": @" + named.Name[n];
        if (players.size() != 1) {
            error = which + " registers " + std::to_string(players.size()) + " players; a seat takes a bot that registers one";
            return false;
        }
        // Player n of the registry is seat n, so the seat must already have a registration.
        if (!ReplaceRegisteredPlayer(n, players[0])) {
            error = which + ": the seat has no registered player to replace";
            return false;
        }
    }
    return true;
}

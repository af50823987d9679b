#pragma once
// Contestant seats given to compiled bots by the name of their folder: a seat setting
// "@NAME" (ARENA_SEAT_1=@zentrax, --seat 1=@my-bot) seats the bot of bots/NAME/, which
// takes no seat otherwise. Part of the modules library, which knows every bot.
#include <string>

#include "player/CellWord.h"

struct TNamedSeats {
    std::string Name[ContestantSeats + 1]; // [1..4]; empty: the seat is not named
    bool Any() const;
};

// Moves every "@NAME" setting out of the seat settings [1..4] (the outside programs'
// commands), so that only commands stay there. False with the reason when a NAME is not a
// bot folder.
bool TakeNamedSeats(std::string (&settings)[ContestantSeats + 1], TNamedSeats& named, std::string& error);

// Puts the player of each named bot in place of its seat's registration. Call after the
// module initialisations and before the registrations are committed. False with the reason
// when a named bot does not register exactly one player.
bool SeatNamedBots(const TNamedSeats& named, std::string& error);

#pragma once
// Engine-side access to the registry, beyond what bot modules see. The main program uses it
// to give a seat to a player that no bot unit registered (an outside program), before the
// registrations are committed into the seats.
#include <vector>

#include "player/DefaultPlayer.h"
#include "player/EngineOnly.h"

// Puts p in place of registration `seat` (1..number of registrations). The replaced object
// stays alive but never reaches a seat. False, changing nothing, for any other seat, for a
// null player, or once the registrations are committed.
bool ReplaceRegisteredPlayer(int seat, PDefaultPlayer p);

// Runs a bot unit with its registrations collected instead of counted, so that they take no
// seat and never count towards the limit: the players it registered, in order. The engine
// uses it to seat a bot that a seat setting names.
std::vector<PDefaultPlayer> CollectRegistrations(void (*unit)());

#pragma once
// Engine-side access to the registry, beyond what bot modules see. The main program uses it
// to give a seat to a player that no bot unit registered (an outside program), before the
// registrations are committed into the seats.
#include "player/DefaultPlayer.h"
#include "player/EngineOnly.h"

// Puts p in place of registration `seat` (1..number of registrations). The replaced object
// stays alive but never reaches a seat. False, changing nothing, for any other seat, for a
// null player, or once the registrations are committed.
bool ReplaceRegisteredPlayer(int seat, PDefaultPlayer p);

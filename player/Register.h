#pragma once
// Registration of players, the one registry operation a bot module calls.
#include "player/DefaultPlayer.h"

// Registers a constructed player; its seat is its position in registration order.
// A ninth registration is fatal.
void RegisterPlayer(PDefaultPlayer p);

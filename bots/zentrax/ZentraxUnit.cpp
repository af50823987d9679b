#include "bots/Units.h"

#include "bots/zentrax/ZentraxPlayer.h"
#include "player/Player.h"

// Lives until the process ends, like every registered player.
void InitUnitZentrax() { RegisterPlayer(new TZentraxPlayer()); }

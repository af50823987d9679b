#include "bots/Units.h"

#include "bots/biflak/BiflakPlayer.h"
#include "player/Player.h"

// Lives until the process ends, like every registered player.
void InitUnitBiflak() { RegisterPlayer(new TBiflakPlayer()); }

#include "bots/Units.h"

#include "bots/biflak/BiflakPlayer.h"
#include "player/Types.h"

// Lives until the process ends, like every registered player.
void InitUnitBiflak() { RegisterPlayer(new TBiflakPlayer()); }

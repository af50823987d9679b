#include "bots/Units.h"

#include "bots/brambloq/BrambloqPlayer.h"
#include "player/Player.h"

// Lives until the process ends, like every registered player.
void InitUnitBrambloq() { RegisterPlayer(new TBrambloqPlayer()); }

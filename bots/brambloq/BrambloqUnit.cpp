#include "bots/Units.h"

#include "bots/brambloq/BrambloqPlayer.h"
#include "player/Types.h"

// Lives until the process ends, like every registered player.
void InitUnitBrambloq() { RegisterPlayer(new TBrambloqPlayer()); }

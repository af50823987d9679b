#include "bots/Units.h"

#include "bots/pathbot/CPlayer.h"
#include "player/Player.h"

// One player only: pathbot keeps its state at module level. The object lives until the
// process ends.
void InitUnitPathbot() { RegisterPlayer(new TCPlayer()); }

#include "bots/Units.h"

#include "bots/gorvel2/MyPlayer.h"
#include "player/Player.h"

// The four hunters. This unit initialises after every bot unit that registers one
// player, so the team takes seats 5 to 8; the objects live until the process ends.
void InitUnitGorvel2()
{
    for (int i = 0; i < 4; ++i) RegisterPlayer(new gorvel2::TMyPlayer());
}

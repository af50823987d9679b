#include "bots/Modules.h"

#include "bots/BotUnits.h"
#include "player/Guard.h"
#include "player/Types.h"

// The order is part of the program: the guard seals the state block before anything can
// register, types prints the size of TView, and the bots of the default line-up register
// in the order their facts give them, which gives them their seats. Any other bot folder
// plays only where a seat names it.
void InitModules()
{
    InitGuard();
    InitTypes();
    for (const TBotUnit* unit : DefaultLineUp()) unit->Init();
}

#include "bots/Modules.h"

#include "bots/Units.h"
#include "player/Guard.h"
#include "player/Types.h"

// The order is part of the program: the guard seals the state block before anything can
// register, types prints the size of TView, and the bot units register in the order
// that gives them their seats. Any other bot folder plays only where a seat names it.
void InitModules()
{
    InitGuard();
    InitTypes();
    InitUnitBrambloq(); // seat 1
    InitUnitZentrax();  // seat 2
    InitUnitBiflak();   // seat 3
    InitUnitPathbot();  // seat 4, Bystry Vorn
    InitUnitGorvel2();  // seats 5 to 8, the hunters
}

#include "bots/Units.h"

// Placeholder until the bot is written: registers nothing.
void InitUnitBrambloq() {}

/*
 * Defines the hunters' shared memory, all zero until InitGame fills it.
 */
#include "bots/gorvel2/HuntMemory.h"

namespace gorvel2 {

TBoardTable Plan{};
TSighting LastSaw[4]{};
TSighting We[4]{};

} // namespace gorvel2

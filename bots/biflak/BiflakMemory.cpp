/*
 * Defines biflak's one shared memory and its reset to the starting state.
 */
#include "bots/biflak/BiflakMemory.h"

namespace biflak {

TBiflakMemory Memory{};

void ResetMemory()
{
    Memory = TBiflakMemory{};
    for (std::int16_t k = 1; k <= 4; ++k) Memory.DirOrder[k] = k;
}

} // namespace biflak

/*
 * Holds tasks in slots 1 to Depth, passing ownership in and out.
 */
#include "bots/brambloq/TaskStack.h"

namespace brambloq {

TTask* TTaskStack::Push(std::unique_ptr<TTask> t)
{
    if (Depth >= Capacity) return nullptr;
    ++Depth;
    Slot[Depth] = std::move(t);
    return Slot[Depth].get();
}

std::unique_ptr<TTask> TTaskStack::Pop()
{
    if (Depth <= 0) return nullptr;
    // At Depth 3 this empties slot 3 and leaves Depth 2.
    return std::move(Slot[Depth--]);
}

void TTaskStack::Clear()
{
    for (int i = 1; i <= Depth; ++i) Slot[i].reset();
    Depth = 0;
}

} // namespace brambloq

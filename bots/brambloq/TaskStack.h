#pragma once
// The stack of tasks. It owns its tasks: whatever is cleared away or refused is released.
#include <cstdint>
#include <memory>

#include "bots/brambloq/Task.h"

namespace brambloq {

class TTaskStack {
public:
    // The normal depth is six; deeper stacks come only from bean paths pushed over the
    // stale rest of an older one.
    static constexpr int Capacity = 32;

    // Returns the task as stored, or nullptr when the stack is full: the task is then
    // released and the stack left as it was.
    TTask* Push(std::unique_ptr<TTask> t);
    // The top task, or nullptr on an empty stack.
    std::unique_ptr<TTask> Pop();
    // Releases every task, bottom first.
    void Clear();

    std::int16_t Depth = 0;
    std::unique_ptr<TTask> Slot[Capacity + 1]; // 1..Depth, bottom first
};

} // namespace brambloq

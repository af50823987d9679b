#pragma once
// Paths through the remembered board, the search for beans in view, and random steps.
#include <cstdint>

#include "bots/brambloq/Task.h"

namespace brambloq {

// Merges the view into Memory and collects the differences to what was remembered in
// Changes.
void Observe();

// Breadth-first search from the bot's cell to (tx, ty) through remembered cells that do
// not block. Fills the task's steps and returns the length, or -1 when the target is
// unreachable or farther than the task can hold (the task is then left unplanned).
std::int32_t PlanPath(TPathTask& task, int tx, int ty);

// Pushes a path to the nearest reachable good bean in view and returns 1, or returns 0.
// A bean under the bot itself is left out: it is eaten this turn whatever the move.
int FindBean();

// Up to 17 draws for a neighbour without a wall, hunter or bad bean; the last draw stands
// if none is safe. Returns the step code 1..4.
std::int16_t RandomStep();

} // namespace brambloq

#pragma once
// Running one popped task: the move code it yields, and Settled set when that code is
// this turn's answer.
#include <cstdint>

#include "bots/brambloq/Task.h"

namespace brambloq {

std::int16_t RunTask(TTask& task);

// The next step of a planned path; re-plans after a change of walls or bad beans, and
// turns to a bean in view unless the path already leads to one.
std::int16_t FollowPath(TPathTask& task);

} // namespace brambloq

#pragma once
// Waiting for the music processes of a running arena: feeder ("arena-feeder") and decoder
// ("mpg123").
#include <set>
#include <sys/types.h>

#include "tests/faults/ArenaProcess.h"

// Pids of arena's feeders now.
std::set<pid_t> Feeders(const TArenaProcess& arena);
// Blocks until arena has a feeder not in known and a decoder; returns its descendants then,
// or an empty set when that did not happen within the limit.
std::set<pid_t> WaitForNewTrack(const TArenaProcess& arena, const std::set<pid_t>& known,
                                std::chrono::seconds limit = std::chrono::seconds(60));

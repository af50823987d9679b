#pragma once
// One series without screen or sound, in the order of draws arena uses: the same seed
// gives the same games, points and result log as ARENA_SEED=seed arena.
#include <functional>
#include <string>

#include "engine/SeriesRunner.h"

// The exit status of a worker that cannot play its series (a seat cannot be taken, its
// report cannot be handed in): that series fails, the others go on.
constexpr int ExitSeriesLost = 3;

// Runs in a process of its own whose registrations are made and not yet committed.
// setUpSeats runs right before the registrations are committed (where a seat can be
// replaced); report gets every report line (SeriesResult.h) as it is ready.
// A recorder, when given, sees every step of the series before the report does. strict: the
// series stops at the first bad turn or program end of an outside seat, and says so
// ("stopped").
void PlaySeries(const TSeriesPlan& plan, const std::function<void()>& setUpSeats,
                const std::function<void(const std::string&)>& report, TSeriesHooks* recorder = nullptr,
                bool strict = false);

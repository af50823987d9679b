#pragma once
// One series without screen or sound, in the order of draws arena uses: the same seed
// gives the same games, points and result log as ARENA_SEED=seed arena.
#include <functional>
#include <string>

#include "engine/SeriesRunner.h"

// Runs in a process of its own whose registrations are made and not yet committed.
// setUpSeats runs right before the registrations are committed (where a seat can be
// replaced); report gets every report line (SeriesResult.h) as it is ready.
// A recorder, when given, sees every step of the series before the report does. strict: the
// series stops at the first bad turn or program end of an outside seat, and says so
// ("stopped").
void PlaySeries(const TSeriesPlan& plan, const std::function<void()>& setUpSeats,
                const std::function<void(const std::string&)>& report, TSeriesHooks* recorder = nullptr,
                bool strict = false);

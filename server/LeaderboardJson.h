#pragma once
// The public leaderboard: the ranked versions by mu - 3 sigma, with how each has done and
// where the order is not yet settled.
#include <nlohmann/json.hpp>

#include "store/Database.h"

// {"frozen", "leaderboard": [{rank, name, version, mu, sigma, conservative, series,
// mean_place, last_change, history, separated_below, open_run}]}. mean_place is over the
// version's rated series (null before its first); last_change is what its last series did
// to its mu (null before its second); history is [series, mu, sigma] after each of its last
// 100 series. separated_below: whether the league's test (the
// places above are separated from those below, at 95 %) settles the border under this row;
// open_run names the run of places whose order is open around it ("2–4"), or is empty.
nlohmann::json LeaderboardJson(TDatabase& db);

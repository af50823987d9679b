#pragma once
// The contest's HTTP API: entrants upload versions and read their own versions and series
// with their token; everyone reads the leaderboard and the replays. Every answer is JSON
// ({"error": sentence} for a refusal) except replays and the pages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/Challenge.h"
#include "web/RateLimit.h"
#include "web/Router.h"

struct TApiSetup {
    std::string Data;                  // the server's data folder (absolute)
    std::string Pages;                 // the folder of the site's pages
    std::string ReplayProgram;         // arena-replay, which draws a series for the series page
    std::function<std::int64_t()> Now; // seconds since the epoch
    TSteadyClock Clock = [] { return std::chrono::steady_clock::now(); };
    int UploadsPerMinute = 1;
    TChallengeSetup Challenges; // where challenges are played, and how
};

// The routes, with the pages as the fallback.
std::unique_ptr<TRouter> MakeApi(const TApiSetup& setup);

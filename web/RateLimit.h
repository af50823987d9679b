#pragma once
// How often one key (an entrant's token, or a client's address) may do something: count
// times a period, with a burst of up to count at once, on a clock the caller gives so tests
// step time instead of sleeping. Keys that have been quiet long enough to be back at a full
// allowance are forgotten, so memory stays bounded however many keys come by.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "web/Message.h"

using TSteadyClock = std::function<std::chrono::steady_clock::time_point()>;

struct TRateVerdict {
    bool Allowed = true;
    int WaitSeconds = 0; // when refused: whole seconds until the next try is allowed, at least 1
};

class TRateLimit {
public:
    // count events (at least 1) per period (longer than zero) for each key. At most maxKeys
    // keys are remembered: when that many are all still within their limit, a new key is
    // refused until one is forgotten, rather than forgetting a key that is still limited.
    TRateLimit(int count, std::chrono::steady_clock::duration period,
               TSteadyClock clock = [] { return std::chrono::steady_clock::now(); }, std::size_t maxKeys = 100000);

    // Counts one event for key when it is allowed now; a refused try counts for nothing.
    TRateVerdict Take(const std::string& key);

    // Keys remembered now.
    std::size_t Keys() const;

private:
    using TTime = std::chrono::steady_clock::time_point;
    // Drops every key back at a full allowance; notes when the next one will be.
    void Forget(TTime now);

    const std::chrono::steady_clock::duration interval_; // period / count
    const std::chrono::steady_clock::duration burst_;    // interval_ * (count - 1)
    const TSteadyClock clock_;
    const std::size_t maxKeys_;
    mutable std::mutex mutex_;
    // For each key, the time its allowance is full again (a key is allowed while
    // now >= that time - burst_).
    std::unordered_map<std::string, TTime> full_;
    TTime nextForget_{};
};

// 429 with Retry-After and {"error": "WHAT: try again in N s"}, what being the limit in words
// ("one upload a minute").
TResponse TooManyRequests(const TRateVerdict& verdict, const std::string& what);

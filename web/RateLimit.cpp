/*
 * Limits events by one time per key instead of a list of them. An allowed event moves that time on
 * by interval_, and its distance from now shows how much of the burst is spent. Forget sweeps only
 * when the table is full and nextForget_ has come.
 */
#include "web/RateLimit.h"

#include <algorithm>

#include "web/Json.h"

// 3 events in 60 s give an interval_ of 20 s and a burst_ of 40 s.
TRateLimit::TRateLimit(int count, std::chrono::steady_clock::duration period, TSteadyClock clock, std::size_t maxKeys)
    : interval_(period / std::max(count, 1)), burst_(interval_ * (std::max(count, 1) - 1)), clock_(std::move(clock)),
      maxKeys_(std::max<std::size_t>(maxKeys, 1))
{
}

TRateVerdict TRateLimit::Take(const std::string& key)
{
    const TTime now = clock_();
    std::lock_guard lock(mutex_);
    auto found = full_.find(key);
    if (found == full_.end()) {
        if (full_.size() >= maxKeys_ && now >= nextForget_) Forget(now);
        if (full_.size() >= maxKeys_) {
            const auto wait = std::chrono::ceil<std::chrono::seconds>(nextForget_ - now);
            return {false, std::max(1, static_cast<int>(wait.count()))};
        }
        found = full_.emplace(key, now).first;
    }
    const TTime start = std::max(found->second, now);
    // With those numbers, three tries at second 0 move the time to 20, 40 and 60. The fourth finds
    // 60 - 40 = 20 > 0 and must wait 20 s.
    if (start - burst_ > now) {
        const auto wait = std::chrono::ceil<std::chrono::seconds>(start - burst_ - now);
        return {false, std::max(1, static_cast<int>(wait.count()))};
    }
    found->second = start + interval_;
    // A sweep before this time would free nothing (a later one may free more).
    nextForget_ = std::min(nextForget_, found->second);
    return {};
}

std::size_t TRateLimit::Keys() const
{
    std::lock_guard lock(mutex_);
    return full_.size();
}

void TRateLimit::Forget(TTime now)
{
    nextForget_ = TTime::max();
    for (auto it = full_.begin(); it != full_.end();) {
        if (it->second <= now) {
            it = full_.erase(it);
        } else {
            nextForget_ = std::min(nextForget_, it->second);
            ++it;
        }
    }
}

TResponse TooManyRequests(const TRateVerdict& verdict, const std::string& what)
{
    const int wait = std::max(verdict.WaitSeconds, 1);
    TResponse response = JsonError(429, what + ": try again in " + std::to_string(wait) + " s");
    response.Headers.emplace_back("Retry-After", std::to_string(wait));
    return response;
}

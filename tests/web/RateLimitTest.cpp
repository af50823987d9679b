// Rate limits on a clock the test moves: no test here sleeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "web/RateLimit.h"

namespace {

using namespace std::chrono_literals;

struct TFakeClock {
    std::chrono::steady_clock::time_point Now{std::chrono::hours(1000)};
    TSteadyClock Function()
    {
        return [this] { return Now; };
    }
};

TEST(WebRateLimit, AllowsTheRateAndTellsTheWait)
{
    struct TStep {
        std::chrono::milliseconds At; // since the start
        std::string Key;
        bool Allowed;
        int Wait;
    };
    struct TCase {
        int Count;
        std::chrono::seconds Period;
        std::vector<TStep> Steps;
    };
    const std::vector<TCase> cases = {
        // One upload a minute.
        {1, 60s, {{0ms, "a", true, 0}, {1000ms, "a", false, 59}, {1000ms, "b", true, 0}, {59500ms, "a", false, 1},
                  {60000ms, "a", true, 0}, {60001ms, "a", false, 60}, {200000ms, "a", true, 0}}},
        // Five reads a second, all at once or spread.
        {5, 1s, {{0ms, "p", true, 0}, {0ms, "p", true, 0}, {0ms, "p", true, 0}, {0ms, "p", true, 0},
                 {0ms, "p", true, 0}, {0ms, "p", false, 1}, {200ms, "p", true, 0}, {200ms, "p", false, 1},
                 {1400ms, "p", true, 0}, {1400ms, "p", true, 0}, {1400ms, "p", true, 0}, {1400ms, "p", true, 0},
                 {1400ms, "p", true, 0}, {1400ms, "p", false, 1}}},
        // Refused tries count for nothing: asking again and again does not push the wait out.
        {1, 10s, {{0ms, "x", true, 0}, {1000ms, "x", false, 9}, {2000ms, "x", false, 8}, {9000ms, "x", false, 1},
                  {10000ms, "x", true, 0}}},
    };
    for (const TCase& c : cases) {
        TFakeClock clock;
        const auto start = clock.Now;
        TRateLimit limit(c.Count, c.Period, clock.Function());
        for (const TStep& step : c.Steps) {
            clock.Now = start + step.At;
            const TRateVerdict verdict = limit.Take(step.Key);
            EXPECT_EQ(verdict.Allowed, step.Allowed) << c.Count << "/" << c.Period.count() << "s at " << step.At.count();
            EXPECT_EQ(verdict.WaitSeconds, step.Wait) << c.Count << "/" << c.Period.count() << "s at " << step.At.count();
        }
    }
}

TEST(WebRateLimit, ForgetsQuietKeysButNeverOneStillLimited)
{
    TFakeClock clock;
    TRateLimit limit(1, 60s, clock.Function(), 100);
    ASSERT_TRUE(limit.Take("cheat").Allowed);
    // A flood of new keys fills the table; the limited key must not be pushed out by it,
    // or the flood would buy its sender a fresh allowance.
    clock.Now += 1s;
    int refused = 0;
    for (int i = 0; i < 1000; ++i) refused += limit.Take("flood" + std::to_string(i)).Allowed ? 0 : 1;
    EXPECT_EQ(refused, 1000 - 99);
    EXPECT_LE(limit.Keys(), 100u);
    EXPECT_FALSE(limit.Take("cheat").Allowed);
    // Once the keys are back at a full allowance they are forgotten and new ones come in.
    clock.Now += 61s;
    EXPECT_TRUE(limit.Take("cheat").Allowed);
    EXPECT_TRUE(limit.Take("newcomer").Allowed);
    EXPECT_EQ(limit.Keys(), 2u);
    // A stream of keys that each come once stays within the table however long it runs.
    for (int i = 0; i < 10000; ++i) {
        clock.Now += 1s;
        ASSERT_TRUE(limit.Take("passer" + std::to_string(i)).Allowed) << i;
    }
    EXPECT_LE(limit.Keys(), 100u);
}

TEST(WebRateLimit, RefusalIs429WithRetryAfter)
{
    const TResponse response = TooManyRequests({false, 42}, "one upload a minute");
    EXPECT_EQ(response.Status, 429);
    EXPECT_EQ(nlohmann::json::parse(response.Body).at("error"), "one upload a minute: try again in 42 s");
    ASSERT_EQ(response.Headers.size(), 1u);
    EXPECT_EQ(response.Headers[0], std::make_pair(std::string("Retry-After"), std::string("42")));
}

} // namespace

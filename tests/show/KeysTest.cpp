/*
 * Gives ApplyGameKey one key at a time and checks both the delay it leaves and whether it ends the
 * game.
 */
#include <gtest/gtest.h>

#include "show/Keys.h"

namespace {

TEST(GameKeys, TableOfKeys)
{
    struct Case {
        char key;
        std::int16_t delay;
        bool ends;
    } cases[] = {
        {'0', 0, false}, {'1', 10, false}, {'5', 50, false}, {'9', 90, false},
        {'-', 125, false}, {'=', 247, false}, {'Q', 77, true},
        {'q', 77, false}, {' ', 77, false}, {27, 77, false}, {'+', 77, false},
    };
    for (const Case& c : cases) {
        // No key in the table sets 77, so finding it again means the delay was left alone.
        std::int16_t delay = 77;
        EXPECT_EQ(ApplyGameKey(c.key, delay), c.ends) << c.key;
        EXPECT_EQ(delay, c.delay) << c.key;
    }
}

} // namespace

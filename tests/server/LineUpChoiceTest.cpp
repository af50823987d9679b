// The ladder's next line-up: who has played least and is least certain plays first, never
// two of one group, bound bots in their seats, everyone in the seat it played least.
#include <gtest/gtest.h>

#include <algorithm>

#include "ladder/LineUpChoice.h"

namespace {

// Checks ChooseLineUp against small tables where one rule at a time decides the outcome. The first
// test compares only who was chosen, so seats are sorted away and all counts start fresh. The
// second test fixes who plays and looks at the seats instead, with counts prepared so that one
// seat stands out.
TSeatNeeds Needs(std::vector<int> groups, std::vector<int> fixed = {})
{
    TSeatNeeds n;
    n.Group = groups;
    // Zero means bound to no seat; bound seats are numbered from 1. An empty list leaves every
    // entrant unbound.
    n.Fixed = fixed.empty() ? std::vector<int>(groups.size(), 0) : fixed;
    return n;
}

std::vector<int> Sorted(const TLineUp& l)
{
    std::vector<int> v(l.begin(), l.end());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(LineUpChoice, FewestSeriesThenWidestSigmaAndNeverOneGroupTwice)
{
    // Each candidate is entrant, series played, sigma. With all series equal and sigmas 1, 5, 2,
    // 4, 3, entrant 0 is left out.
    const struct {
        const char* Name;
        std::vector<TLadderCandidate> Candidates;
        TSeatNeeds Needs;
        std::optional<std::vector<int>> Chosen; // sorted; nothing: no line-up
    } cases[] = {
        {"the four that played least", {{0, 9, 1}, {1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {4, 0, 1}}, Needs({0, 1, 2, 3, 4}), std::vector<int>{1, 2, 3, 4}},
        {"ties go to the widest sigma", {{0, 1, 1}, {1, 1, 5}, {2, 1, 2}, {3, 1, 4}, {4, 1, 3}}, Needs({0, 1, 2, 3, 4}), std::vector<int>{1, 2, 3, 4}},
        {"two versions of one entrant never meet", {{0, 0, 1}, {1, 0, 1}, {2, 5, 1}, {3, 5, 1}, {4, 9, 1}}, Needs({7, 7, 2, 3, 4}),
         std::vector<int>{0, 2, 3, 4}},
        {"two bots bound to one seat never meet", {{0, 0, 1}, {1, 0, 1}, {2, 5, 1}, {3, 5, 1}, {4, 9, 1}}, Needs({0, 1, 2, 3, 4}, {2, 2, 0, 0, 0}),
         std::vector<int>{0, 2, 3, 4}},
        {"too few groups", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, Needs({0, 0, 1, 2}), std::nullopt},
        {"three candidates", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, Needs({0, 1, 2}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto lineUp = ChooseLineUp(c.Candidates, c.Needs, TScheduleCounts(static_cast<int>(c.Needs.Group.size())));
        // Asserted first, so the line-up and the expected list are read only when both exist.
        ASSERT_EQ(lineUp.has_value(), c.Chosen.has_value());
        if (lineUp) {
            EXPECT_EQ(Sorted(*lineUp), *c.Chosen);
        }
    }
}

TEST(LineUpChoice, BoundBotsSitInTheirSeatsAndOthersInTheSeatTheyPlayedLeast)
{
    const TSeatNeeds needs = Needs({0, 1, 2, 3}, {0, 2, 0, 0});
    TScheduleCounts counts(4);
    // Seat indexes start at 0, so index 3 is seat 4, while the binding 2 above is index 1.
    counts.Seat[0] = {5, 5, 5, 0}; // entrant 0 has never played seat 4
    const auto lineUp = ChooseLineUp({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, needs, counts);
    ASSERT_TRUE(lineUp);
    EXPECT_EQ((*lineUp)[1], 1);
    EXPECT_EQ((*lineUp)[3], 0);
}

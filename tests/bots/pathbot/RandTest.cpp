// pathbot's copy of rand draws exactly what the C library's rand draws: unseeded (checked in
// a fresh child process, where nothing has touched rand yet) and after srand with any seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "bots/pathbot/Rand.h"

namespace {

constexpr int Draws = 5000;

std::vector<int> LibraryDraws()
{
    std::vector<int> v;
    for (int i = 0; i < Draws; ++i) v.push_back(std::rand());
    return v;
}

std::vector<int> OwnDraws()
{
    std::vector<int> v;
    for (int i = 0; i < Draws; ++i) v.push_back(pathbot::Rand());
    return v;
}

// The test program may have drawn already, so the unseeded start is compared in a freshly
// started child that draws before anything else does.
TEST(PathbotRandDeathTest, UnseededStartIsTheLibrarysUnseededRand)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts the program afresh
    EXPECT_EXIT(
        {
            const std::vector<int> library = LibraryDraws(); // rand never seeded in this child
            std::exit(library == OwnDraws() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PathbotRand, SeedsGiveTheLibrarysSequences)
{
    for (unsigned seed : {0u, 1u, 9u, 12345u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        pathbot::SeedRand(seed);
        EXPECT_EQ(LibraryDraws(), OwnDraws());
    }
}

// Another user of the library's rand cannot move pathbot's draws.
TEST(PathbotRand, LibraryCallsLeaveItsSequenceAlone)
{
    pathbot::SeedRand(1);
    const std::vector<int> quiet = OwnDraws();
    pathbot::SeedRand(1);
    std::vector<int> mixed;
    for (int i = 0; i < Draws; ++i) {
        std::srand(static_cast<unsigned>(i));
        (void)std::rand();
        mixed.push_back(pathbot::Rand());
    }
    EXPECT_EQ(quiet, mixed);
}

} // namespace

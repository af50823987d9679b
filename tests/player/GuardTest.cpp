#include <gtest/gtest.h>

#include <string>

#include "player/Guard.h"
#include "player/Reinitialise.h"

namespace {

// Each case starts from the guard as a fresh process finds it.
class GuardTest : public ::testing::Test {
protected:
    void SetUp() override { ReinitialiseGuard(); }
};

TEST_F(GuardTest, StartsSealedAndRefusesEveryStringWhileMagicIsEmpty)
{
    EXPECT_TRUE(GuardSealed());
    EXPECT_FALSE(Unlock(""));
    EXPECT_FALSE(Lock(""));
    EXPECT_FALSE(Unlock("anything"));
    EXPECT_TRUE(GuardSealed());
}

TEST_F(GuardTest, WalksThroughArmedUnlockedAndLocked)
{
    ASSERT_TRUE(SetMagic("ABC"));
    EXPECT_TRUE(GuardSealed()); // armed: still the sentinel
    EXPECT_FALSE(Unlock("ABD"));
    EXPECT_FALSE(Unlock("AB"));
    EXPECT_TRUE(GuardSealed());

    ASSERT_TRUE(Unlock("ABC"));
    TGameData* block = GameData;
    EXPECT_NE(block, nullptr);
    EXPECT_FALSE(GuardSealed());

    ASSERT_TRUE(Lock("ABC"));
    EXPECT_EQ(GameData, nullptr);
    EXPECT_FALSE(Lock("xyz"));
    EXPECT_EQ(GameData, nullptr);
    ASSERT_TRUE(Unlock("ABC"));
    EXPECT_EQ(GameData, block);
}

TEST_F(GuardTest, SecondSetMagicFailsEvenWithTheSameString)
{
    ASSERT_TRUE(SetMagic("ABC"));
    EXPECT_FALSE(SetMagic("ABC"));
    EXPECT_FALSE(SetMagic("XYZ"));
    EXPECT_TRUE(Unlock("ABC"));
}

TEST_F(GuardTest, EmptyMagicSucceedsButLeavesTheGuardSealed)
{
    EXPECT_TRUE(SetMagic(""));
    EXPECT_FALSE(Unlock(""));
    EXPECT_TRUE(GuardSealed());
    // The magic is still empty, so it can be set for real afterwards.
    EXPECT_TRUE(SetMagic("K"));
    EXPECT_TRUE(Unlock("K"));
}

TEST_F(GuardTest, SetMagicFailsOnceGameDataLeftTheSentinel)
{
    GameData = nullptr; // something tampered with the pointer before the main program ran
    EXPECT_FALSE(SetMagic("ABC"));
}

TEST_F(GuardTest, ComparesTheFirst255Characters)
{
    std::string magic(300, 'A');
    ASSERT_TRUE(SetMagic(magic));
    std::string other = std::string(255, 'A') + "B";
    EXPECT_TRUE(Unlock(other)); // both cut at 255 characters
}

// The guard initialises once per process: a later call, from wherever it comes, neither
// empties the magic nor puts the sentinel back, so the magic cannot be set anew.
TEST_F(GuardTest, LaterInitialisationChangesNothing)
{
    ASSERT_TRUE(SetMagic("ABC"));
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        if (unlocked) {
            ASSERT_TRUE(Unlock("ABC"));
        }
        TGameData* before = GameData;
        InitGuard();
        EXPECT_EQ(GameData, before);
        EXPECT_FALSE(SetMagic("XYZ"));
        EXPECT_FALSE(Unlock("XYZ"));
        EXPECT_TRUE(Lock("ABC"));
        EXPECT_EQ(GameData, nullptr);
    }
}

} // namespace

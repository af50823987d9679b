#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "player/Guard.h"
#include "player/Registry.h"
#include "player/Reinitialise.h"
#include "player/Types.h"

namespace {

class NamedPlayer : public TDefaultPlayer {
public:
    explicit NamedPlayer(const char* name) { Name = name; }
};

void Register(int n)
{
    for (int i = 0; i < n; ++i) RegisterPlayer(new NamedPlayer(("P" + std::to_string(i + 1)).c_str()));
}

TEST(Registry, SeatsFollowRegistrationOrder)
{
    ReinitialiseGuard();
    ReinitialiseTypes();
    NamedPlayer a("Alpha"), b("Beta");
    RegisterPlayer(&a);
    RegisterPlayer(&b);
    ASSERT_TRUE(SetMagic("M"));
    ASSERT_TRUE(Unlock("M"));
    GameData->Player[1].Points = 7; // a commit starts every seat afresh
    CommitPlayers("M");
    ASSERT_NE(GameData, nullptr);
    EXPECT_EQ(GameData->Count, 2);
    EXPECT_EQ(GameData->Player[1].Bot, &a);
    EXPECT_EQ(GameData->Player[1].Name, "Alpha");
    EXPECT_EQ(GameData->Player[1].Points, 0);
    EXPECT_EQ(GameData->Player[2].Name, "Beta");

    // A registration after the commit is counted but reaches no seat.
    NamedPlayer late("Late");
    RegisterPlayer(&late);
    EXPECT_EQ(RegisteredCount(), 3);
    EXPECT_EQ(GameData->Count, 2);
}

// The size line comes once per process; a later initialisation neither prints it again
// nor reopens the registry.
TEST(Registry, TypesInitialisationPrintsTheViewSizeOnce)
{
    testing::internal::CaptureStdout();
    ReinitialiseTypes();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sizeof(tview) = 116\n");
    Register(3);
    testing::internal::CaptureStdout();
    InitTypes();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(RegisteredCount(), 3);
}

TEST(Registry, EightPlayersFit)
{
    ReinitialiseGuard();
    ReinitialiseTypes();
    Register(8);
    EXPECT_EQ(RegisteredCount(), 8);
}

// A unit run for a seat that names it: its players are handed back, seat nobody and never
// count towards the eight, and one of them can take a registered player's place.
TEST(Registry, CollectedRegistrationsTakeNoSeatUntilPutInPlace)
{
    ReinitialiseGuard();
    ReinitialiseTypes();
    Register(6);
    const auto players = CollectRegistrations([] { Register(2); });
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[1]->Name, "P2");
    EXPECT_EQ(RegisteredCount(), 6);
    ASSERT_TRUE(ReplaceRegisteredPlayer(3, players[1]));
    ASSERT_TRUE(SetMagic("M"));
    ASSERT_TRUE(Unlock("M"));
    CommitPlayers("M");
    EXPECT_EQ(GameData->Count, 6);
    EXPECT_EQ(GameData->Player[3].Bot, players[1]);
}

TEST(RegistryDeathTest, NinthRegistrationMessage)
{
    // Fatal writes to standard output; redirect it to standard error to match it.
    EXPECT_EXIT(
        {
            std::freopen("/dev/stderr", "w", stdout);
            ReinitialiseGuard();
            ReinitialiseTypes();
            Register(9);
        },
        ::testing::ExitedWithCode(0), "Cannot register more than 8 players!");
}

TEST(RegistryDeathTest, CommitWithoutTheMagicIsFatal)
{
    EXPECT_EXIT(
        {
            std::freopen("/dev/stderr", "w", stdout);
            ReinitialiseGuard();
            ReinitialiseTypes();
            SetMagic("M");
            Unlock("M");
            CommitPlayers("wrong");
        },
        ::testing::ExitedWithCode(0), "Cannot re-register players!");
}

} // namespace

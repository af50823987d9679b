// Termination signals from outside while music plays. SIGTERM is the sound module's ready
// notification once a track has started, so it must not end the program: the series and
// the outro go on. SIGINT ends the program by the signal at once. Either way the log holds
// only whole blocks and no music process outlives the program.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/faults/ArenaProcess.h"
#include "tests/faults/MusicProcesses.h"
#include "tests/sound/PulseServer.h"

namespace {

struct TSignalCase {
    const char* Name;
    int Signal;
    bool InOutro; // else during a game
};

const TSignalCase Cases[] = {
    {"TermDuringGame", SIGTERM, false},
    {"TermDuringOutro", SIGTERM, true},
    {"IntDuringGame", SIGINT, false},
    {"IntDuringOutro", SIGINT, true},
};

void PrintTo(const TSignalCase& c, std::ostream* os) { *os << c.Name; }

class SignalFault : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(SignalFault, BehavesAsPromisedAndLeavesNoMusicBehind)
{
    const TSignalCase& c = GetParam();
    if (!TPulseServer::Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    // Music streams in real time, so the outro lasts as long as its track.
    TPulseServer server;
    struct TStop {
        TPulseServer& Server;
        ~TStop() { Server.Stop(); }
    } stop{server};
    if (!server.Start()) GTEST_SKIP() << server.Problem();
    const fs::path folder = MakeGameFolder(std::string("signal-") + c.Name);
    TArenaProcess arena;
    arena.Start(folder);

    ASSERT_TRUE(arena.WaitForLog("\nGame 2\n")) << arena.Err();
    // The feeder reports ready before its decoder has become mpg123: on a busy machine the
    // games run on meanwhile.
    std::set<pid_t> music = WaitForNewTrack(arena, {});
    if (c.InOutro) {
        const std::set<pid_t> introMusic = Feeders(arena);
        ASSERT_TRUE(arena.WaitForLog("Final results:")) << arena.Err();
        music = WaitForNewTrack(arena, introMusic);
    }
    EXPECT_EQ(Names(music), (std::set<std::string>{"arena-feeder", "mpg123"}));
    arena.Signal(c.Signal);

    TExit end;
    if (c.Signal == SIGTERM) {
        if (!c.InOutro) {
            EXPECT_TRUE(arena.WaitForLog("Final results:")) << arena.Err();
        }
        end = arena.KeysUntilExit(' '); // any key cuts the outro's pauses short
        EXPECT_TRUE(end.Exited);
        EXPECT_EQ(end.Status, 0) << arena.Err();
    } else {
        end = arena.Wait();
        EXPECT_FALSE(end.Exited);
        EXPECT_EQ(end.Status, SIGINT);
    }

    bool final = false;
    const int games = WholeGames(arena.Log(), &final);
    if (c.Signal == SIGTERM || c.InOutro) {
        EXPECT_EQ(games, 74) << arena.Log();
        EXPECT_TRUE(final);
    } else {
        EXPECT_GE(games, 2) << arena.Log();
        EXPECT_LT(games, 74);
        EXPECT_FALSE(final);
    }
    EXPECT_EQ(Survivors(music), std::vector<std::string>{});
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalFault, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// The sound server killed while music plays: the series goes on silently to its end, and
// the music processes go away with the program.
#include <gtest/gtest.h>

#include "tests/faults/ArenaProcess.h"
#include "tests/faults/MusicProcesses.h"
#include "tests/sound/PulseServer.h"

namespace {

TEST(SoundServerKilled, SeriesGoesOnAndNoMusicProcessOutlivesIt)
{
    if (!TPulseServer::Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    TPulseServer server;
    struct TStop {
        TPulseServer& Server;
        ~TStop() { Server.Stop(); }
    } stop{server};
    if (!server.Start()) GTEST_SKIP() << server.Problem();
    const fs::path folder = MakeGameFolder("sound-killed");
    TArenaProcess arena;
    arena.Start(folder); // reaches the server through PULSE_SERVER

    ASSERT_TRUE(arena.WaitForLog("\nGame 2\n")) << arena.Err();
    // The feeder reports ready before its decoder has become mpg123: on a busy machine the
    // games run on meanwhile.
    const std::set<pid_t> music = WaitForNewTrack(arena, {});
    EXPECT_EQ(Names(music), (std::set<std::string>{"arena-feeder", "mpg123"}));
    server.Stop();

    ASSERT_TRUE(arena.WaitForLog("Final results:")) << arena.Err();
    const TExit end = arena.KeysUntilExit(' '); // any key cuts the outro's pauses short
    EXPECT_TRUE(end.Exited);
    EXPECT_EQ(end.Status, 0) << arena.Err();
    bool final = false;
    EXPECT_EQ(WholeGames(arena.Log(), &final), 74) << arena.Log();
    EXPECT_TRUE(final);
    EXPECT_EQ(Survivors(music), std::vector<std::string>{});
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

} // namespace

// Music tracks against a private sound server: the three processes, the
// stream on the server, its volume, the end of a track and stopping it.
#include "tests/sound/SoundTest.h"
#include "sound/Feeder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

class MusicTest : public SoundTest {
protected:
    // Whether the stream of that name comes to show this left volume on the server.
    static bool LeftVolumeReaches(const std::string& name, std::uint32_t volume)
    {
        return Eventually([&] {
            const auto s = FindStream(ProbeStreams(), name);
            return s && s->Volume[0] == volume;
        });
    }
};

TEST_F(MusicTest, WaitsReturnAtOnceBeforeAnyMusic)
{
    CountSleeps();
    EXPECT_EQ(MP3IsPlaying(4242), 0);
    EXPECT_EQ(MP3Volume(4242, 64, 64), 0);
    EXPECT_EQ(MP3Stop(0), -1) << "a handle below 1 is never signalled";
    EXPECT_EQ(MP3Stop(-1), -1);
    EXPECT_EQ(SleepCount, 0);
}

TEST_F(MusicTest, TrackPlaysOnTheServerAndEndsWithTheFile)
{
    MP3Init();
    const int handle = Track(MP3Play(longMp3.c_str(), 127, 127, 7));
    ASSERT_GT(handle, 0);
    // Right after the start the stream is reported as soon as the feeder is ready.
    EXPECT_EQ(MP3IsPlaying(handle), 1);
    const auto stream = FindStream(ProbeStreams(), StreamName(handle));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Rate, 44100u);
    EXPECT_EQ(stream->Channels, 2);
    EXPECT_TRUE(Eventually([&] {
        const auto s = FindStream(ProbeStreams(), StreamName(handle));
        return !s || s->Volume == std::vector<std::uint32_t>{ExpectedVolume(127), ExpectedVolume(127)};
    })) << "the feeder sets the volume it was given";

    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); })) << "the stream ends with the file";
    EXPECT_EQ(MP3IsPlaying(handle), 0);
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; }));
    EXPECT_EQ(MP3Finished(), 1);
    EXPECT_EQ(MP3Finished(), 0);
    EXPECT_EQ(ProcessesNaming(longMp3), 0);
}

TEST_F(MusicTest, MusicIsAudibleOnTheSink)
{
    ASSERT_LT(MonitorLevel(0.1), 10.0) << "the sink is silent before the music";
    TMonitorRecorder recorder;
    recorder.Start();
    const std::string& music = LastingMp3(); // made before the module counts ended children
    MP3Init();
    const int handle = Track(MP3Play(music.c_str(), 256, 256, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    // However long a busy machine takes to start the stream, a fifth of a second of it is heard.
    EXPECT_TRUE(Eventually([&] { return AudibleSeconds(recorder.Heard()) >= 0.2; }));
    EXPECT_EQ(MP3Stop(handle), 0);
    // A 440 Hz tone at half loudness has a level of about 11600.
    EXPECT_GT(AudibleLevel(recorder.Stop()), 3000.0);
    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); }));
}

TEST_F(MusicTest, RateOfNewStreamsFollowsTheFrequency)
{
    MP3Init();
    MP3Frequency(22050);
    const int handle = Track(MP3PlayLoop(shortMp3.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    const auto stream = FindStream(ProbeStreams(), StreamName(handle));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Rate, 22050u);
    MP3Stop(handle);
    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); }));
}

TEST_F(MusicTest, FadeChangesTheScaleAtEveryStepWithoutWaiting)
{
    MP3Init();
    const int handle = Track(MP3PlayLoop(shortMp3.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    const std::string name = StreamName(handle);
    // The feeder's own initial volume must land before the fade starts.
    ASSERT_TRUE(LeftVolumeReaches(name, ExpectedVolume(127)));

    CountSleeps();
    std::uint32_t previous = ExpectedVolume(127);
    for (int v = 15; v >= 0; --v) {
        EXPECT_EQ(MP3Volume(handle, 8 * v, 8 * v), 0);
        const auto s = FindStream(ProbeStreams(), name);
        ASSERT_TRUE(s);
        const std::vector<std::uint32_t> expected{ExpectedVolume(8 * v), ExpectedVolume(8 * v)};
        EXPECT_EQ(s->Volume, expected) << "step " << v;
        EXPECT_NE(s->Volume[0], previous) << "step " << v;
        previous = s->Volume[0];
    }
    EXPECT_EQ(SleepCount, 0);

    // Left and right are set apart; 256 is the server's normal volume.
    MP3Volume(handle, 256, 0);
    const auto s = FindStream(ProbeStreams(), name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Volume, (std::vector<std::uint32_t>{ExpectedVolume(256), ExpectedVolume(0)}));
    EXPECT_EQ(MP3Stop(handle), 0);
    EXPECT_TRUE(Eventually([&] { return !Listed(name); }));
}

// Stopping a track, played once or looping through the shell: the stream
// goes and no player, shell or feeder is left.
class MusicStopTest : public SoundTest, public testing::WithParamInterface<bool> {};

TEST_P(MusicStopTest, StopEndsStreamAndEveryProcess)
{
    const bool loop = GetParam();
    const std::string& file = loop ? shortMp3 : LastingMp3(); // made before the module counts ended children
    MP3Init();
    const int handle = Track(loop ? MP3PlayLoop(file.c_str(), 127, 127, 7) : MP3Play(file.c_str(), 127, 127, 7));
    ASSERT_GT(handle, 0);
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    ASSERT_TRUE(Eventually([&] { return ProcessesNaming(file) > 0; })) << "the player runs";

    EXPECT_EQ(MP3Stop(handle), 0);
    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); }));
    EXPECT_TRUE(Eventually([&] { return ProcessesNaming(file) == 0; })) << "a player was left behind";
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; })) << "the feeder ends";
    EXPECT_EQ(MP3Stop(handle), -1) << "an ended feeder is not signalled";
}

INSTANTIATE_TEST_SUITE_P(PlayedOnceOrLooping, MusicStopTest, testing::Bool());

TEST_F(MusicTest, StoppedTrackIsMutedBeforeItsStreamCloses)
{
    // This feeder lingers after a stop request, so the muted stream can be seen.
    feederProgram = SOUND_FAULTY_FEEDER;
    setenv("ARENA_SOUND_FAULT", "linger", 1);
    MP3Init();
    const int handle = Track(MP3PlayLoop(shortMp3.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    const std::string name = StreamName(handle);
    ASSERT_TRUE(LeftVolumeReaches(name, ExpectedVolume(127)));
    EXPECT_EQ(MP3Stop(handle), 0);
    const std::vector<std::uint32_t> muted{0, 0};
    EXPECT_TRUE(Eventually([&] {
        const auto s = FindStream(ProbeStreams(), name);
        return s && s->Volume == muted;
    }));
    EXPECT_TRUE(Eventually([&] { return !Listed(name); }));
}

TEST_F(MusicTest, HostAddressSelectsTheServer)
{
    // PULSE_SERVER names a dead server; only the explicit address reaches the live one.
    const std::string live = "unix:" + folder + "/native";
    setenv("PULSE_SERVER", ("unix:" + folder + "/nothing-here").c_str(), 1);
    MP3Init();
    MP3Host(live.c_str());
    const int handle = Track(MP3PlayLoop(shortMp3.c_str(), 127, 127, 0));
    EXPECT_EQ(MP3IsPlaying(handle), 1);
    setenv("PULSE_SERVER", live.c_str(), 1);
    EXPECT_TRUE(Listed(StreamName(handle)));
    EXPECT_EQ(MP3Stop(handle), 0);
    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); }));
}

TEST_F(MusicTest, DeadServerLeavesMusicSilentlyAbsent)
{
    MP3Init();
    MP3Host(("unix:" + folder + "/nothing-here").c_str());
    const int handle = Track(MP3Play(shortMp3.c_str(), 127, 127, 7));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(MP3IsPlaying(handle), 0);
    EXPECT_EQ(MP3Volume(handle, 0, 0), 0);
    // The player's audio goes nowhere; the feeder ends when the player does.
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; }));
    EXPECT_EQ(ProcessesNaming(shortMp3), 0);
}

namespace {

int kills = 0;
int CountedKill(pid_t pid, int signal)
{
    ++kills;
    return RealSysCalls.Kill(pid, signal);
}

} // namespace

TEST_F(MusicTest, EndedTrackIsNeverSignalled)
{
    MP3Init();
    const int handle = Track(MP3Play(shortMp3.c_str(), 127, 127, 0));
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Eventually([&] { return MP3WaitEnd(handle, 100) == 1; })) << "the track ends with its file";
    // By now the feeder's process id may belong to any other process.
    kills = 0;
    Sys.Kill = CountedKill;
    EXPECT_EQ(MP3Stop(handle), -1);
    EXPECT_EQ(kills, 0);
}

TEST_F(MusicTest, FeederStoppedAndContinuedIsNoEndedTrack)
{
    // As the feeder is by Ctrl-Z and fg in a terminal.
    const std::string& music = LastingMp3(); // made before the module counts ended children
    MP3Init();
    const int handle = Track(MP3Play(music.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    kill(handle, SIGSTOP);
    ASSERT_TRUE(Eventually([&] { return StateOf(handle) == 'T'; }));
    kill(handle, SIGCONT);
    ASSERT_TRUE(Eventually([&] { return StateOf(handle) != 'T'; }));
    EXPECT_EQ(MP3Finished(), 0);
    EXPECT_EQ(MP3WaitEnd(handle, 0), 0);
    EXPECT_EQ(MP3IsPlaying(handle), 1);

    EXPECT_TRUE(Eventually([&] { return MP3WaitEnd(handle, 100) == 1; }));
    EXPECT_EQ(MP3Finished(), 1);
    EXPECT_EQ(MP3Finished(), 0);
}

TEST_F(MusicTest, TrackPlaysToItsLastSample)
{
    TMonitorRecorder recorder;
    recorder.Start();
    MP3Init();
    const int handle = Track(MP3Play(longMp3.c_str(), 256, 256, 0));
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Eventually([&] { return MP3WaitEnd(handle, 100) == 1; }));
    // The sink's last block reaches its monitor a moment after the stream has played out,
    // later on a busy machine: the recording goes on until the tone has been heard and the
    // sink is quiet again.
    EXPECT_TRUE(Eventually([&] {
        const std::vector<std::int16_t> heard = recorder.Heard();
        return AudibleSeconds(heard) > 1.4 && QuietSecondsAtEnd(heard) >= 0.3;
    }));
    const double audible = AudibleSeconds(recorder.Stop());
    // 1.5 s of tone; the pipe alone holds over a third of a second of it.
    EXPECT_GT(audible, 1.4);
    EXPECT_LT(audible, 1.7);
}

TEST_F(MusicTest, StreamStartsAtItsVolumeAndLeavesNothingRemembered)
{
    // What an earlier program of this name left on the server.
    ASSERT_TRUE(WriteRestoreEntry("sink-input-by-application-name:arena", ExpectedVolume(200)));
    const auto before = RestoreEntries();
    const std::string& music = LastingMp3(); // made before the module counts ended children
    MP3Init();
    const int handle = Track(MP3Play(music.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    // Right after the ready notification, before any volume call could land.
    const auto stream = FindStream(ProbeStreams(), StreamName(handle));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Volume, (std::vector<std::uint32_t>{ExpectedVolume(127), ExpectedVolume(127)}));

    // The show's fade and stop.
    for (int v = 15; v >= 0; --v) MP3Volume(handle, 8 * v, 8 * v);
    EXPECT_EQ(MP3Stop(handle), 0);
    ASSERT_TRUE(Eventually([&] { return MP3WaitEnd(handle, 100) == 1; }));
    const auto after = RestoreEntries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Name, before[i].Name);
        EXPECT_EQ(after[i].Volume, before[i].Volume) << after[i].Name;
    }
}

// A looping track whose feeder or player is killed from outside: nothing of it
// keeps running, and the shell does not start the player again.
class MusicKilledTest : public SoundTest, public testing::WithParamInterface<bool> {};

TEST_P(MusicKilledTest, NothingOfTheTrackOutlivesIt)
{
    const bool killFeeder = GetParam();
    // A caller may ignore broken pipes; its music processes must not.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
    MP3Init();
    const int handle = Track(MP3PlayLoop(shortMp3.c_str(), 127, 127, 0));
    sigaction(SIGPIPE, &saved, nullptr);
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    int player = 0;
    ASSERT_TRUE(Eventually([&] { return (player = PlayerOf(shortMp3)) > 0; }));

    kill(killFeeder ? handle : player, SIGKILL);
    EXPECT_TRUE(Eventually([&] { return ProcessesNaming(shortMp3) == 0; })) << "the loop goes on";
    EXPECT_TRUE(Eventually([&] { return !Listed(StreamName(handle)); }));
    EXPECT_TRUE(Eventually([&] { return MP3WaitEnd(handle, 100) == 1; }));
}

INSTANTIATE_TEST_SUITE_P(FeederOrPlayer, MusicKilledTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FeederKilled" : "PlayerKilled"; });

// Failing system calls, put in through the module's system-call table.
#include "tests/sound/SoundTest.h"
#include "sound/Feeder.h"
#include "sound/MusicState.h"
#include "tests/sound/TestAudio.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

using MusicFailureTest = SoundTest;

namespace {

pid_t FailingFork()
{
    errno = EAGAIN;
    return -1;
}

// The feeder runs a program of its own, so its calls fail in a test build of it.
void FeederFails(const char* call)
{
    feederProgram = SOUND_FAULTY_FEEDER;
    setenv("ARENA_SOUND_FAULT", call, 1);
}

int InterruptedSelect(int, fd_set*, fd_set*, fd_set*, timeval*)
{
    ++SleepCount;
    errno = EINTR;
    return -1;
}

// Standard error of this process and its children, caught in a file.
class TCaughtStderr {
public:
    explicit TCaughtStderr(const std::string& path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = dup(2);
        std::FILE* file = std::fopen(path.c_str(), "w");
        dup2(fileno(file), 2);
        std::fclose(file);
    }
    std::string Release()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::ifstream in(path_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    int saved_;
};

} // namespace

TEST_F(MusicFailureTest, FailedForkReturnsMinusOneAndNothingWaits)
{
    MP3Init();
    Sys.Fork = FailingFork;
    EXPECT_EQ(MP3Play(shortMp3.c_str(), 127, 127, 7), -1);
    EXPECT_EQ(MP3PlayLoop(shortMp3.c_str(), 127, 127, 7), -1);
    CountSleeps();
    EXPECT_EQ(MP3IsPlaying(1), 0);
    EXPECT_EQ(MP3Stop(-1), -1);
    EXPECT_EQ(SleepCount, 0) << "no feeder can report ready, so none is awaited";
}

TEST_F(MusicFailureTest, FeederWithoutPipeReportsAndEndsTheWait)
{
    MP3Init();
    FeederFails("pipe");
    CountSleeps();
    TCaughtStderr caught(folder + "/stderr.txt");
    const int handle = Track(MP3Play(shortMp3.c_str(), 127, 127, 7));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(MP3IsPlaying(handle), 0);
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; }));
    const std::string text = caught.Release();
    EXPECT_EQ(text, "Can't create pipe! Errno=" + std::to_string(EMFILE) + "\n");
    EXPECT_LT(SleepCount, ReadyWaitPasses) << "the feeder's end, not the time bound, ends the wait";
    EXPECT_FALSE(Listed(StreamName(handle)));
}

TEST_F(MusicFailureTest, FeederWithoutDecoderEndsAtItsFirstPass)
{
    // A track of the same music with a working feeder, started first: it plays in real
    // time, however busy the machine, and is the yardstick for "long before the file
    // would have played".
    const std::string music = musicFolder + "ten seconds.mp3";
    ASSERT_TRUE(MakeMp3(music, 10.0));
    MP3Init();
    const int playing = Track(MP3Play(music.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(playing), 1);

    FeederFails("fork");
    CountSleeps();
    const int handle = Track(MP3Play(music.c_str(), 127, 127, 7));
    ASSERT_GT(handle, 0);
    MP3IsPlaying(handle);
    EXPECT_LT(SleepCount, ReadyWaitPasses) << "the ready notification still comes";
    // Without a decoder the feeder finds no child at its first pass and ends, while the
    // same music started before it still plays.
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; }));
    EXPECT_FALSE(Listed(StreamName(handle)));
    EXPECT_TRUE(Listed(StreamName(playing))) << "the feeder without a decoder ended only after the music would have";
    EXPECT_EQ(MP3Stop(playing), 0);
}

TEST_F(MusicFailureTest, MissingReadyNotificationIsAwaitedOnlyBoundedly)
{
    // A track was started but its feeder never reports; every sleep is cut
    // short by a signal at once, so no real time passes.
    Sys.Select = InterruptedSelect;
    signaled = 0;
    EXPECT_EQ(MP3Stop(0), -1);
    EXPECT_EQ(SleepCount, ReadyWaitPasses);
    EXPECT_EQ(MP3Volume(1, 0, 0), 0);
    EXPECT_EQ(SleepCount, ReadyWaitPasses) << "later waits do not wait again";
}

TEST_F(MusicFailureTest, MissingPlayerEndsTheTrack)
{
    MP3Init();
    const std::string missing = musicFolder + "no such file.mp3";
    const int handle = Track(MP3Play(missing.c_str(), 127, 127, 0));
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(Eventually([] { return finished.load() > 0; }));
    EXPECT_FALSE(Listed(StreamName(handle)));
}

// The final logo of the show held while the music plays: the music runs on the real
// clock, the show's pauses on the virtual one, and the wait must not spin between them.
#include "screen/Display.h"
#include "show/Show.h"
#include "tests/sound/SoundTest.h"

#include <chrono>
#include <ctime>

namespace {

double ProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

class ShowMusicTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        UseStandardInputKeys(false);
        OpenScreen(); // headless, on the virtual clock, as every test runs
    }
    void TearDown() override
    {
        CloseScreen();
        SoundTest::TearDown();
    }
};

TEST_F(ShowMusicTest, FinalLogoWaitsForTheMusicAlmostIdle)
{
    MP3Init();
    const int handle = Track(MP3Play(longMp3.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    EXPECT_FALSE(HoldForMusic(handle));
    const double processor = ProcessorSeconds() - processorStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(MP3IsPlaying(handle), 0) << "held until the music ended";
    EXPECT_GT(wall, 1.0) << "1.5 s of music";
    EXPECT_LT(processor, 0.1 * wall) << processor << " s of processor time in " << wall << " s";
}

TEST_F(ShowMusicTest, KeyLeavesTheFinalLogoWhileTheMusicPlays)
{
    const std::string& music = LastingMp3(); // still playing when the key has been taken
    MP3Init();
    const int handle = Track(MP3Play(music.c_str(), 127, 127, 0));
    ASSERT_EQ(MP3IsPlaying(handle), 1);
    PushKey(' ');
    EXPECT_TRUE(HoldForMusic(handle));
    EXPECT_EQ(MP3IsPlaying(handle), 1);
    EXPECT_EQ(MP3Stop(handle), 0);
}

} // namespace

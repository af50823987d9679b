// The intro and outro on the virtual clock: every pause as long as it should be, and a key
// held down cutting each pause to its first 100 ms slice while every picture is still shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "show/Show.h"
#include "player/Guard.h"
#include "player/Reinitialise.h"
#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

class ShowTest : public ::testing::Test {
protected:
    std::filesystem::path oldDir;
    bool holdKey = false;
    std::vector<int> delays;

    void SetUp() override
    {
        setenv("PULSE_SERVER", "unix:/nonexistent", 1); // no music: the show must not wait for it
        // The real game files, so that every picture is there to be wiped in.
        oldDir = std::filesystem::current_path();
        const char* build = std::getenv("ARENA_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::filesystem::current_path(std::filesystem::path(build) / "game");
        UseStandardInputKeys(false);
        StartGraphics();
        ReinitialiseGuard();
        SetMagic("SHOW");
        Unlock("SHOW");
        SoundSetUp();
        LoadResources();
        SetDelayHook([this](int ms) {
            delays.push_back(ms);
            if (holdKey) PushKey(' ');
        });
    }
    void TearDown() override
    {
        SetDelayHook(nullptr);
        while (KeyPressed()) ReadKey();
        std::filesystem::current_path(oldDir);
    }

    // Virtual milliseconds a sequence takes.
    template <typename F> std::int64_t Time(F sequence)
    {
        std::int64_t start = ClockMs();
        sequence();
        return ClockMs() - start;
    }

    int Count(int ms) const
    {
        int n = 0;
        for (int d : delays) n += d == ms;
        return n;
    }
};

// 1000, warning 5000 + 500, credit 3000 + 500, 1000, four pictures of 3000 + 500,
// twelve logo frames of 300, and 5000 at the end.
constexpr std::int64_t IntroMs = 1000 + 5500 + 3500 + 1000 + 4 * 3500 + 12 * 300 + 5000;
constexpr int IntroPauses = 1 + 2 + 2 + 1 + 4 * 2 + 12 + 1;

// Wipes take 80 pauses of 1 ms: one to black, the results (out, in, out), the final logo.
// Reveal pauses 9200, 3000, 2000, 2000 and 30000; eight pictures of 7000 + 500. The final
// logo is left at once because no music is playing.
constexpr std::int64_t WipeMs = 80;
constexpr std::int64_t OutroMs = WipeMs + (3 * WipeMs + 9200 + 3000 + 2000 + 2000 + 30000) + 8 * 7500 + WipeMs;
constexpr int OutroPauses = 5 + 16;

TEST_F(ShowTest, IntroTakesItsTimeWithoutKeys)
{
    EXPECT_EQ(Time(Intro), IntroMs);
}

TEST_F(ShowTest, IntroWithAKeyHeldCutsEveryPauseToOneSlice)
{
    holdKey = true;
    EXPECT_EQ(Time(Intro), IntroPauses * 100);
    EXPECT_EQ(Count(100), IntroPauses);
}

TEST_F(ShowTest, OutroTakesItsTimeWithoutKeysAndLeavesTheLogoWhenTheMusicIsOver)
{
    EXPECT_EQ(Time(Outro), OutroMs);
}

TEST_F(ShowTest, OutroWithAKeyHeld)
{
    holdKey = true;
    EXPECT_EQ(Time(Outro), OutroPauses * 100 + 5 * WipeMs);
    EXPECT_EQ(Count(1), 5 * 80); // every wipe still runs: all pictures are shown
}

} // namespace

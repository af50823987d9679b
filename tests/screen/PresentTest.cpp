// The present path: what reaches the window, and how often, with a recorder in the window's
// place and a clock the test moves.
#include "screen/Present.h"

#include <vector>

#include "tests/screen/ScreenFixture.h"

namespace {

struct TPresent {
    std::vector<TPresentBand> Bands;
};

class PresentTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetPresentClock([this] { return NowUs; });
        SetPresentTarget([this](const std::uint8_t*, const std::uint32_t*, const TPresentBand* bands, int count) {
            Presents.push_back({std::vector<TPresentBand>(bands, bands + count)});
        });
        PresentNow(); // the whole screen, as a new window gets it
        Presents.clear();
    }
    void TearDown() override
    {
        SetPresentTarget(nullptr);
        SetPresentClock(nullptr);
        ScreenTest::TearDown();
    }
    std::int64_t NowUs = 1'000'000'000;
    std::vector<TPresent> Presents;
};

bool SameBand(const TPresentBand& a, const TPresentBand& b)
{
    return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
}

} // namespace

TEST_F(PresentTest, SendsOnlyTheChangedRowsAndColumns)
{
    struct TCase {
        const char* What;
        std::vector<std::pair<int, int>> Pixels;
        std::vector<TPresentBand> Bands;
    };
    const TCase cases[] = {
        {"one pixel", {{10, 5}}, {{5, 6, 10, 11}}},
        {"one row", {{10, 5}, {20, 5}}, {{5, 6, 10, 21}}},
        {"near rows join", {{10, 5}, {30, 8}}, {{5, 9, 10, 31}}},
        {"far rows stay apart", {{10, 5}, {30, 100}, {639, 479}}, {{5, 6, 10, 11}, {100, 101, 30, 31}, {479, 480, 639, 640}}},
    };
    for (const TCase& c : cases) {
        Presents.clear();
        for (auto [x, y] : c.Pixels) PutPixel(x, y, Pixel(x, y) + 1);
        PresentNow();
        ASSERT_EQ(Presents.size(), 1u) << c.What;
        ASSERT_EQ(Presents[0].Bands.size(), c.Bands.size()) << c.What;
        for (std::size_t i = 0; i < c.Bands.size(); ++i) EXPECT_TRUE(SameBand(Presents[0].Bands[i], c.Bands[i])) << c.What;
    }
}

TEST_F(PresentTest, NothingChangedNothingSent)
{
    // Pixels and registers set to what they already are change nothing.
    PutPixel(3, 3, Pixel(3, 3));
    SetColour(7, ScreenRgb()[7] >> 16, (ScreenRgb()[7] >> 8) & 255, ScreenRgb()[7] & 255);
    PresentNow();
    // The show's pauses poll and wait in every slice: still nothing to send.
    EXPECT_FALSE(Pause(1000));
    Delay(250);
    EXPECT_TRUE(Presents.empty());
    EXPECT_EQ(PresentDueInUs(), -1);

    // A register with a new colour recolours the whole screen.
    SetColour(7, 1, 2, 3 + 100);
    PresentNow();
    ASSERT_EQ(Presents.size(), 1u);
    ASSERT_EQ(Presents[0].Bands.size(), 1u);
    EXPECT_TRUE(SameBand(Presents[0].Bands[0], {0, 480, 0, 640}));
}

TEST_F(PresentTest, AtMostOncePerRefreshAndTheLastChangeIsShown)
{
    // A turn loop at full speed: a change, a key poll and a zero delay every 1 ms.
    for (int turn = 0; turn < 1000; ++turn) {
        PutPixel(turn % 640, 100, turn & 255);
        KeyPressed();
        Delay(0);
        NowUs += 1000;
    }
    // One second: about 60 presents, never two within one refresh.
    EXPECT_GE(Presents.size(), 55u);
    EXPECT_LE(Presents.size(), 61u);
    // The change of the last turns waits for its refresh, then goes out.
    ASSERT_GE(PresentDueInUs(), 0);
    EXPECT_LE(PresentDueInUs(), RefreshIntervalUs);
    NowUs += RefreshIntervalUs;
    EXPECT_EQ(PresentDueInUs(), 0);
    KeyPressed();
    EXPECT_EQ(PresentDueInUs(), -1);
}

TEST_F(PresentTest, WaitingForAKeyShowsTheChangeAtOnce)
{
    NowUs += RefreshIntervalUs;
    PutPixel(1, 1, 9);
    KeyPressed(); // presented: the last present is a refresh ago
    PutPixel(2, 2, 9);
    KeyPressed(); // too soon: waits
    ASSERT_EQ(Presents.size(), 1u);
    PushKey('x');
    EXPECT_EQ(ReadKey(), 'x');
    ASSERT_EQ(Presents.size(), 2u);
    EXPECT_TRUE(SameBand(Presents[1].Bands[0], {2, 3, 2, 3}));
}

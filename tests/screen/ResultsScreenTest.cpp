// The results screen: the ranking by exchanges, the reveal of the rows with their pauses,
// the text colours and the screenshot.
#include <cstdlib>
#include <filesystem>

#include "player/Guard.h"
#include "screen/ResultsScreen.h"
#include "tests/screen/ScreenFixture.h"

class ResultsScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        saved = GameData;
        GameData = &game;
        BuildFont(FullFontPicture(), 1, Font);
        ResultsPicture = SolidPicture(640, 480, 50, -1, 60);
        const char* names[] = {"", "Red", "Green", "Blue", "Yellow"};
        for (int s = 1; s <= 4; ++s) game.Player[s].Name = names[s];
    }
    void TearDown() override
    {
        GameData = saved;
        ScreenTest::TearDown();
    }
    void SetPoints(std::initializer_list<int> points)
    {
        int s = 1;
        for (int p : points) game.Player[s++].Points = p;
    }
    // The seat whose colour range (16 + 5 s .. +4) shows on the row at baseline y, 0 for none.
    static int SeatOnRow(int y)
    {
        for (int x = 0; x < 640; ++x) {
            int c = Pixel(x, y - 2);
            if (c >= 21 && c <= 40) return (c - 16) / 5;
        }
        return 0;
    }

    TGameData game;
    TGameData* saved = nullptr;
};

TEST_F(ResultsScreenTest, RanksByExchangesFromLowestToHighest)
{
    const std::pair<std::array<int, 4>, std::array<int, 4>> cases[] = {
        {{10, 40, 20, 30}, {1, 3, 4, 2}},
        {{5, 3, 5, 1}, {4, 2, 3, 1}}, // the tie comes out with seat 3 before seat 1
        {{0, 0, 0, 0}, {1, 2, 3, 4}},
        {{-5, 7, -9, 7}, {3, 1, 2, 4}},
    };
    for (const auto& [points, order] : cases) {
        for (int s = 1; s <= 4; ++s) game.Player[s].Points = points[s - 1];
        EXPECT_EQ(RankSeats(game), order);
    }
}

TEST_F(ResultsScreenTest, RevealsRowsFromLastPlaceWithTheirPauses)
{
    SetPoints({10, 40, 20, 30});
    std::vector<int> rowsSeen;      // seats in order of appearance
    std::vector<std::int64_t> when; // clock at each appearance
    std::array<int, 4> rowAt{350, 280, 210, 140};
    const std::int64_t start = ClockMs();
    SetDelayHook([&](int) {
        if (rowsSeen.size() < 4) {
            int seat = SeatOnRow(rowAt[rowsSeen.size()]);
            if (seat != 0) {
                rowsSeen.push_back(seat);
                when.push_back(ClockMs() - start);
            }
        }
    });
    ShowResults();
    EXPECT_EQ(rowsSeen, (std::vector<int>{1, 3, 4, 2}));
    // Two wipes (80 ms each) before the first pause; each row shows after its pause.
    EXPECT_EQ(when, (std::vector<std::int64_t>{160 + 9200, 160 + 12200, 160 + 14200, 160 + 16200}));
    EXPECT_EQ(ClockMs() - start, 160 + 16200 + 30000 + 80);
    EXPECT_EQ(Pixel(320, 240), 0) << "ends on colour 0";
}

TEST_F(ResultsScreenTest, AKeyHeldDownShortensEveryPause)
{
    SetPoints({5, -3, 5, 1});
    std::vector<int> slices;
    SetDelayHook([&](int ms) {
        slices.push_back(ms);
        if (ms == 100) PushKey(' ');
    });
    ShowResults();
    int hundreds = 0;
    for (int s : slices) hundreds += s == 100;
    EXPECT_EQ(hundreds, 5);
}

TEST_F(ResultsScreenTest, SavesTheScreenshotOnceAllRowsShow)
{
    SetPoints({5, -3, 5, 1});
    auto folder = std::filesystem::temp_directory_path() / "arena-results-test";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "results.png");
    setenv("ARENA_SCREENSHOTS", folder.c_str(), 1);
    bool rowsBeforeShot = false;
    SetDelayHook([&](int) {
        if (!rowsBeforeShot && std::filesystem::exists(folder / "results.png"))
            rowsBeforeShot = SeatOnRow(140) != 0 && SeatOnRow(350) != 0;
    });
    ShowResults();
    unsetenv("ARENA_SCREENSHOTS");
    EXPECT_TRUE(rowsBeforeShot);
    std::filesystem::remove_all(folder);
}

TEST_F(ResultsScreenTest, NegativeScoreShowsItsMinusSign)
{
    SetPoints({-7, 1, 2, 3});
    int width = 0;
    SetDelayHook([&](int) {
        if (width == 0 && SeatOnRow(350) == 1) {
            int right = 0;
            for (int x = 420; x < 640; ++x)
                for (int y = 340; y <= 354; ++y)
                    if (Pixel(x, y) >= 21 && Pixel(x, y) <= 25) right = x;
            width = right - 420 + 1; // the outline column ends the text
        }
    });
    ShowResults();
    EXPECT_EQ(width, TextWidth("-7", Font));
}

// A long name is cut where it is drawn and still ends at the middle: it starts on the screen.
TEST_F(ResultsScreenTest, LongNamesStartOnTheScreen)
{
    SetPoints({1, 2, 3, 4});
    for (int s = 1; s <= 4; ++s) game.Player[s].Name = std::string(64, 'G');
    std::vector<std::pair<int, int>> rows; // leftmost and rightmost name pixel of each row
    SetDelayHook([&](int) {
        if (!rows.empty() || SeatOnRow(140) == 0) return; // until the last row shows
        for (int row : {350, 280, 210, 140}) {
            int left = 640, right = -1;
            for (int y = row - 13; y <= row + 5; ++y)
                for (int x = 0; x < 400; ++x) // the points start at 420, with their outline at 419
                    if (Pixel(x, y) >= 21 && Pixel(x, y) <= 40) left = std::min(left, x), right = std::max(right, x);
            rows.emplace_back(left, right);
        }
    });
    ShowResults();
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& [left, right] : rows) {
        EXPECT_GT(left, 0);
        EXPECT_EQ(right, 319);
    }
}

TEST_F(ResultsScreenTest, LoadsTheTextColoursIntoTheFigureRegisters)
{
    // The text pictures are read from the working directory; without them the
    // registers keep their colours and the rows still show.
    auto folder = std::filesystem::temp_directory_path() / "arena-results-colours";
    std::filesystem::create_directories(folder / "pcx");
    for (const char* colour : {"red", "green", "blue", "yellow"}) {
        auto bytes = PcxBytes(1, 1, 1, {0});
        std::FILE* f = std::fopen((folder / "pcx" / (std::string("text_") + colour + ".pcx")).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    PushKey(' ');
    ShowResults();
    std::filesystem::current_path(here);
    // Entry 4 of the palette is (4, 8, 12); each seat's range gets it at its fifth register.
    for (int base : {21, 26, 31, 36}) EXPECT_EQ(ColourRegister(base + 4).B, 3) << base;
    EXPECT_EQ(ColourRegister(41).B, 0);
    std::filesystem::remove_all(folder);
}

// The game screen: cells drawn by the board and by the turn's redraw, and the panels.
#include <string>

#include "engine/RedrawList.h"
#include "screen/GameScreen.h"
#include "tests/common/HostileNames.h"
#include "tests/screen/ScreenFixture.h"

// Gives each kind of sprite its own solid colour, so one pixel read back tells which picture was
// drawn there. Tests that need to see untouched pixels fill the screen with 99 first, a value that
// none of these solid pictures contains.
class GameScreenTest : public ScreenTest {
protected:
    static constexpr int Floor = 230; // every background pixel

    void SetUp() override
    {
        ScreenTest::SetUp();
        StartGraphics();
        Background = SolidPicture(640, 480, 201, -1, Floor);
        // Sprites are 16x16 and opaque unless said otherwise; each one's first colour is transparent.
        WallSprite = SolidPicture(16, 16, 16, 16, 17);
        // Bean k owns five registers from 46 + 5k: the first is transparent and the second fills
        // the sprite, so kind 0 shows as 47 and kind 1 as 52.
        for (int k = 0; k < BeanKinds; ++k) BeanSprites[k] = SolidPicture(16, 16, 46 + 5 * k, 46 + 5 * k, 47 + 5 * k);
        for (int s = 1; s <= 8; ++s)
            for (int f = 0; f < 4; ++f)
                FigureSprites[s][f] = SolidPicture(16, 16, FigureColourBase(s), FigureColourBase(s), FigureColourBase(s) + 1 + f);
        HeartSprite = SolidPicture(8, 8, 21, 21, 22);
        for (int k = 0; k < StatusKinds; ++k) StatusIcons[k] = SolidPicture(16, 16, 101 + 5 * k, 101 + 5 * k, 102 + 5 * k);
        BuildFont(FullFontPicture(), 1, Font);
        // The caches and the redraw list are globals that outlive a test. Old values in them would
        // make UpdateStatus skip a change, or DrawChanges draw cells queued by another test.
        for (TSeatCache& c : SeatCaches) c = TSeatCache{};
        Redraw.Clear();
        game = TGameData{};
        game.Count = 8;
    }

    // The colour of the cell's top-left and bottom-right pixels, which must agree.
    int CellColour(int x, int y)
    {
        // Opposite corners of the 16x16 cell are compared, so a solid sprite drawn shifted or cut
        // short fails here even if one corner is right.
        int a = Pixel(CellX(x), CellY(y)), b = Pixel(CellX(x) + 15, CellY(y) + 15);
        EXPECT_EQ(a, b);
        return a;
    }
    // Largest x in rows y0..y1 whose colour is in [low, low + 4].
    static int RightmostIn(int y0, int y1, int low)
    {
        // Stays -1 when no pixel of the range is found, so a text that was not drawn at all cannot
        // match an expected column.
        int best = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) >= low && Pixel(x, y) <= low + 4 && x > best) best = x;
        return best;
    }

    TGameData game;
};

TEST_F(GameScreenTest, CellsSitOnTheCentredBoard)
{
    // 33 columns of 16 pixels take 528, which leaves (640 - 528) / 2 = 56 on each side; 27 rows
    // take 432 and leave 24 above and below.
    EXPECT_EQ(CellX(1), 56);
    EXPECT_EQ(CellY(1), 24);
    EXPECT_EQ(CellX(33) + 15, 583);
    EXPECT_EQ(CellY(27) + 15, 455);
}

TEST_F(GameScreenTest, BoardDrawsFigureOverBeanButTheBatchShowsBeanOverFigure)
{
    // One cell holds both a bean and seat 1's presence, so the two ways of drawing can disagree.
    // DrawBoard leaves the figure's 24 on top, while the batch keeps the larger colour of each
    // pixel, the bean's 47.
    game.Board(3, 4) = GoldenBean | PresenceFlag(1);
    game.Player[1].Facing = 2;
    game.Board(7, 7) = WallFlag;
    DrawBoard(game, false);
    EXPECT_EQ(CellColour(3, 4), 21 + 1 + 2) << "figure of seat 1 facing down";
    EXPECT_EQ(CellColour(7, 7), 17);
    EXPECT_EQ(CellColour(8, 7), Floor);
    EXPECT_EQ(ColourRegister(0).R, 0);

    Redraw.Add(RedrawDraw, 3, 4);
    Redraw.Add(RedrawErase, 3, 4); // listed after the draw: still shows the contents
    DrawChanges(game);
    EXPECT_EQ(CellColour(3, 4), 47) << "the golden bean's registers are higher";
    // DrawChanges must empty the list, or the next turn would draw these cells again.
    EXPECT_EQ(Redraw.Count, 0);
}

TEST_F(GameScreenTest, HuntersShowOnlyOnMarkedCellsAndEveryOneThere)
{
    // The sprite is transparent except at its corner, so both hunters can be seen in one cell: 45
    // from seat 6 at the corner, and seat 5's 42 showing through beside it.
    FigureSprites[6][0] = SolidPicture(16, 16, 41, 41, 41); // all transparent but one pixel
    FigureSprites[6][0].Pixels[0] = 45;
    game.Board(5, 5) = HunterMark;
    game.Player[5].X = game.Player[5].Y = 5;
    game.Player[6].X = game.Player[6].Y = 5;
    // The mark on the board decides whether a hunter is drawn, not the player's own position, so
    // this cell must stay plain floor.
    game.Player[7].X = game.Player[7].Y = 6; // on a cell without the mark
    DrawBoard(game, false);
    EXPECT_EQ(Pixel(CellX(5), CellY(5)), 45) << "the second hunter is drawn over the first";
    EXPECT_EQ(Pixel(CellX(5) + 1, CellY(5)), 42);
    EXPECT_EQ(CellColour(6, 6), Floor);
}

TEST_F(GameScreenTest, RedrawListKinds)
{
    DrawBoard(game, false);
    // Covers the board just drawn, so that a cell still at 99 proves its entry drew nothing, while
    // the floor colour proves a real erase.
    FillScreen(99);
    // A wall entry takes its meaning from the board at drawing time: cell (2,2) holds a wall and
    // gets one, cell (3,2) does not and gets floor.
    game.Board(2, 2) = WallFlag;
    game.Board(4, 2) = StickBean;
    const TRedrawEntry entries[] = {
        {RedrawWall, 2, 2}, // wall built
        {RedrawWall, 3, 2}, // wall removed
        {RedrawErase, 4, 2},
        {RedrawDraw, 5, 2}, // empty cell: draws nothing
        {7, 6, 2},          // unknown kind
        {RedrawErase, 0, 0}, // outside the shown board
    };
    for (const TRedrawEntry& e : entries) Redraw.Add(e.Kind, e.X, e.Y);
    DrawChanges(game);
    EXPECT_EQ(CellColour(2, 2), 17);
    EXPECT_EQ(CellColour(3, 2), Floor);
    EXPECT_EQ(CellColour(4, 2), Floor) << "erase alone restores the floor";
    EXPECT_EQ(CellColour(5, 2), 99);
    EXPECT_EQ(CellColour(6, 2), 99);
    // Cell (0,0) would start at 40,8, which is on the screen. It stays at 99 because it is outside
    // the board, not because of clipping at the screen edge.
    EXPECT_EQ(Pixel(CellX(0), CellY(0)), 99);

    // An empty list still opens and flushes a batch and draws nothing.
    DrawChanges(game);
    EXPECT_FALSE(Batching);
    EXPECT_EQ(CellColour(5, 2), 99);
}

TEST_F(GameScreenTest, HeartsClearOneSlotMoreThanTheyDraw)
{
    for (int seat : {1, 4}) {
        SCOPED_TRACE(seat);
        const TPanelLayout& panel = PanelLayout(seat);
        TPlayerRec& p = game.Player[seat];
        p.Name = "Ab";
        const int w = TextWidth("Ab", Font);
        // Hearts start 10 pixels after the name on the left seats. On the right seats they start
        // at 607 - w and run towards the middle, so the name's width moves them on both sides.
        const int heartsX = panel.DirX > 0 ? w + 10 : 607 - w;
        const int y = panel.BaseY - 16;
        // Slots are 30 pixels apart in the direction of DirX; the offset of 3 lands inside the 8x8
        // heart.
        auto slot = [&](int k) { return Pixel(heartsX + panel.DirX * 30 * k + 3, y + 3); };
        // The heart is stored with fill 22 in the range at 21 and is recoloured into the seat's
        // range, so seat 4, whose range starts at 36, shows 37.
        const int colour = FigureColourBase(seat) + 1;

        FillScreen(99);
        p.Lives = 3;
        DrawStatus(game, seat);
        EXPECT_EQ(slot(0), colour);
        EXPECT_EQ(slot(2), colour);
        EXPECT_EQ(slot(3), Floor);
        EXPECT_EQ(slot(4), 99);

        FillScreen(99);
        // Going from 3 lives to 2 draws slots 0 and 1 and clears slot 2. That one extra slot is
        // what removes the lost heart; slot 3 is not touched.
        p.Lives = 2;
        UpdateStatus(game, seat, false);
        EXPECT_EQ(slot(1), colour);
        EXPECT_EQ(slot(2), Floor);
        EXPECT_EQ(slot(3), 99);
    }
}

TEST_F(GameScreenTest, ScoreFromNineToTenErasesTheOldAreaOnly)
{
    TPlayerRec& p = game.Player[1];
    p.Points = 9;
    DrawStatus(game, 1);
    // The erased area is sized by the score drawn last, "9", and not by the new, wider "10". It
    // reaches column ow + 1 and starts at row 21, so column ow + 2 and row 20 keep their 99.
    const int ow = TextWidth("9", Font);

    FillScreen(99);
    p.Points = 10;
    UpdateStatus(game, 1, true);
    EXPECT_EQ(Pixel(ow + 1, 38 - 17), Floor) << "old score area erased";
    EXPECT_EQ(Pixel(0, 38 - 16), Floor);
    EXPECT_EQ(Pixel(ow + 2, 38 - 17), 99) << "beyond the old area";
    EXPECT_EQ(Pixel(0, 38 - 18), 99);
    EXPECT_EQ(RightmostIn(38 - 10, 38 + 5, 81), TextWidth("10", Font) - 1) << "both digits, red, outlined";
    EXPECT_EQ(Pixel(5, 2), 99) << "changes only: no hearts, no name";

    FillScreen(99);
    // The previous call left 10 in the seat's cache, so this one finds no difference and must not
    // draw.
    UpdateStatus(game, 1, true);
    EXPECT_EQ(Pixel(0, 38), 99) << "unchanged points leave the score alone";
}

TEST_F(GameScreenTest, RightSeatsAlignNameAndScoreToTheEdge)
{
    TPlayerRec& p = game.Player[2];
    p.Name = "Zorro";
    p.Points = 1234;
    DrawStatus(game, 2);
    EXPECT_EQ(RightmostIn(18 - 10, 18 + 5, 250), 638) << "name outline ends at 638";
    EXPECT_EQ(RightmostIn(38 - 10, 38 + 5, 86), 638) << "green score outline ends at 638";
}

// Whatever a seat's name, its panel (name, hearts, score, icons) stays in the seat's quarter
// of the screen, so it never covers the seat beside it or below it.
TEST_F(GameScreenTest, LongNamesStayInTheirSeatsQuarter)
{
    // Finds the character that takes the most room; 64 copies of it make a name far wider than a
    // seat's quarter could hold.
    char widest = 'A';
    for (char c : FontCharacters)
        if (TextWidth(std::string(1, c), Font) > TextWidth(std::string(1, widest), Font)) widest = c;
    std::vector<std::string> names = HostileNames();
    names.push_back(std::string(64, widest));
    for (int seat = 1; seat <= 4; ++seat)
        for (const std::string& name : names) {
            SCOPED_TRACE(testing::Message() << "seat " << seat << ": " << name);
            const TPanelLayout& panel = PanelLayout(seat);
            TPlayerRec& p = game.Player[seat];
            p.Name = name;
            p.Lives = 3;
            // The minus sign lengthens the score, and with all four effects running every icon
            // shows, so the panel is tested at its fullest.
            p.Points = -1234;
            p.Voracious = p.Invisible = p.Confused = p.Bricks = 1;
            SeatCaches[seat] = TSeatCache{};
            FillScreen(99);
            DrawStatus(game, seat);
            int outside = 0, nameInk = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    if (Pixel(x, y) == 99) continue;
                    // A positive DirX means the left half and a positive DirY the upper half. For
                    // a right-hand seat, a touched pixel at x = 300 counts as outside.
                    outside += (x < 320) != (panel.DirX > 0) || (y < 240) != (panel.DirY > 0);
                    // Counts font colours near the name's base line, so that leaving the name out
                    // does not pass as staying in the quarter.
                    nameInk += Pixel(x, y) >= 251 && std::abs(y - panel.BaseY) <= 13;
                }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(nameInk, 0) << "the name still shows";
        }
}

TEST_F(GameScreenTest, StatusIconsAppearAndGoOnChangesOnly)
{
    struct IconCase {
        int Seat;
        // A pointer to member lets each row pick the effect counter to change, so the same steps
        // run for all of them.
        std::int16_t TPlayerRec::*Field;
        int X, Y, Colour;
    };
    // Icons stand 20 pixels apart, downwards from 40 for the upper seats and upwards from 414 for
    // the lower ones: Bricks in fourth place gives 414 - 60 = 354. Place and colour range are
    // separate orders: Confused is third in place but second in colour.
    const IconCase cases[] = {
        {2, &TPlayerRec::Voracious, 599, 40, 102},
        {3, &TPlayerRec::Voracious, 0, 414, 102},
        {3, &TPlayerRec::Invisible, 0, 394, 112},
        {1, &TPlayerRec::Confused, 0, 80, 107},
        {4, &TPlayerRec::Bricks, 599, 354, 117},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.Seat);
        TPlayerRec& p = game.Player[c.Seat];
        FillScreen(99);
        p.*c.Field = 7;
        UpdateStatus(game, c.Seat, true);
        EXPECT_EQ(Pixel(c.X, c.Y), c.Colour);
        EXPECT_EQ(Pixel(c.X + 15, c.Y + 15), c.Colour);

        FillScreen(99);
        // Only the change between zero and non-zero matters. Counting down from 7 to 6 leaves the
        // icon alone, and reaching 0 restores the floor.
        p.*c.Field = 6;
        UpdateStatus(game, c.Seat, false);
        EXPECT_EQ(Pixel(c.X, c.Y), 99) << "still shown: not drawn again";

        p.*c.Field = 0;
        UpdateStatus(game, c.Seat, true);
        EXPECT_EQ(Pixel(c.X, c.Y), Floor);
    }
    // Hunters have no panel.
    FillScreen(99);
    game.Player[5].Voracious = 3;
    UpdateStatus(game, 5, false);
    EXPECT_EQ(Pixel(0, 38), 99);
}

TEST_F(GameScreenTest, TitleCardShowsTheGameNumberAndWaits)
{
    std::vector<int> slices;
    bool sawText = false;
    // The card is blank again when ShowGameTitle returns, so its text can only be seen from inside
    // a delay. The hook also records each slice: 20 of 100 ms make two seconds.
    SetDelayHook([&](int ms) {
        slices.push_back(ms);
        for (int x = 0; x < 640 && !sawText; ++x) sawText = Pixel(x, 250) >= 81 && Pixel(x, 250) <= 85;
    });
    FillScreen(99);
    ShowGameTitle(12);
    EXPECT_TRUE(sawText);
    EXPECT_EQ(slices, std::vector<int>(20, 100));
    EXPECT_EQ(Pixel(320, 250), 0);
}

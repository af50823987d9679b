// Screen primitives: the wipe, the pixel batch, sprites and the pause.
#include <vector>

#include "tests/screen/ScreenFixture.h"

// Restored background can be checked by place: neighbouring pixels have different values, so
// copying from a shifted position shows up as a wrong colour.
class PrimitivesTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A background whose value tells its position: 201 + (x + y) % 49.
        std::vector<std::uint8_t> values(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) values[y * 640 + x] = std::uint8_t(201 + (x + y) % 49);
        Background = MakePicture(640, 480, 201, -1, values);
    }
    static int BackgroundValue(int x, int y) { return 201 + (x + y) % 49; }
};

TEST_F(PrimitivesTest, StartGraphicsPlacesTheBoardAndSetsRegistersOneAndTwo)
{
    StartGraphics();
    EXPECT_EQ(BoardLeft, 56);
    EXPECT_EQ(BoardTop, 24);
    // Registers keep the top 6 bits of each part: 150 becomes 37, 240 becomes 60 and 50 becomes
    // 12.
    EXPECT_EQ(ColourRegister(2).G, 150 >> 2);
    EXPECT_EQ(ColourRegister(1).B, 240 >> 2);
    EXPECT_EQ(ColourRegister(1).R, 50 >> 2);
}

TEST_F(PrimitivesTest, WipeSetsEveryPixelOnceWithEightyPauses)
{
    std::vector<int> hits(640 * 480, 0);
    std::vector<int> pauses;
    SetDelayHook([&](int ms) { pauses.push_back(ms); });
    int outside = 0;
    WipePattern([&](int x, int y) {
        // Points off the screen are only counted, because using them as an index would write
        // outside the hits vector.
        if (x < 0 || x >= 640 || y < 0 || y >= 480) ++outside;
        else ++hits[y * 640 + x];
    });
    EXPECT_EQ(outside, 0);
    // Exactly one hit per pixel rules out both gaps and pixels set twice.
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(hits[i], 1) << "pixel " << i % 640 << "," << i / 640;
    EXPECT_EQ(pauses, std::vector<int>(80, 1));
}

TEST_F(PrimitivesTest, WipeInPictureWritesPaletteThenEveryPixel)
{
    TPicture p = SolidPicture(640, 480, 50, -1, 0);
    for (int i = 0; i < 640 * 480; ++i) p.Pixels[i] = std::uint8_t(50 + i % 7);
    // Index 18 is the red of entry 6, the last of the seven registers from 50, so the check on
    // register 56 also covers the end of the range.
    p.Palette[3 * 6] = 200;
    FillScreen(3);
    WipeInPicture(p, 7, 50);
    EXPECT_EQ(ColourRegister(56).R, 200 >> 2);
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(ScreenBytes()[i], 50 + i % 7) << i;
}

TEST_F(PrimitivesTest, WipeInPictureOfEmptyPictureChangesNothing)
{
    FillScreen(3);
    // Register 60 lies inside the range the wipe would write, so its 25, from 100 >> 2, shows that
    // no palette was applied. The delay count shows that the wipe did not run at all.
    SetColour(60, 100, 100, 100);
    int delays = 0;
    SetDelayHook([&](int) { ++delays; });
    TPicture empty;
    WipeInPicture(empty, 200, 50);
    EXPECT_EQ(delays, 0);
    EXPECT_EQ(Pixel(320, 240), 3);
    EXPECT_EQ(ColourRegister(60).R, 25);
}

TEST_F(PrimitivesTest, BatchEraseAndSpriteShowSpriteOverBackgroundInEitherOrder)
{
    // The wall: opaque in its left half, transparent (16) in its right half.
    std::vector<std::uint8_t> wall(16 * 16);
    for (int i = 0; i < 256; ++i) wall[i] = (i % 16) < 8 ? 18 : 16;
    TPicture sprite = MakePicture(16, 16, 16, 16, wall);
    // The background's values start at 201, above the sprite's 18, yet the sprite must win in both
    // orders. The erase therefore has to rank lowest in the batch, as colour 0 does, and become
    // background only at the flush.
    for (bool eraseFirst : {true, false}) {
        SCOPED_TRACE(eraseFirst ? "erase first" : "sprite first");
        FillScreen(7);
        BeginBatch();
        if (eraseFirst) EraseSprite(sprite, 100, 50);
        DrawSprite(sprite, 100, 50);
        if (!eraseFirst) EraseSprite(sprite, 100, 50);
        EXPECT_EQ(Pixel(100, 50), 7) << "nothing shows before the flush";
        FlushBatch();
        EXPECT_FALSE(Batching);
        EXPECT_EQ(Pixel(100, 50), 18);
        EXPECT_EQ(Pixel(107, 65), 18);
        EXPECT_EQ(Pixel(108, 50), BackgroundValue(108, 50));
        EXPECT_EQ(Pixel(115, 65), BackgroundValue(115, 65));
        EXPECT_EQ(Pixel(116, 50), 7);
    }
}

TEST_F(PrimitivesTest, BatchKeepsLargestColourAndDropsEntriesOffTheScreen)
{
    FillScreen(7);
    BeginBatch();
    // The largest colour is neither the first nor the last entry, so keeping either of those would
    // fail.
    QueuePixel(5, 5, 60);
    QueuePixel(5, 5, 90);
    QueuePixel(5, 5, 20);
    QueuePixel(-1, 0, 9);
    QueuePixel(0, 480, 9);
    QueuePixel(640, 3, 9);
    // Cut to 16 bits this x would be 3 and the entry would land on pixel (3,3), so the range check
    // has to come before any narrowing.
    QueuePixel(65536 + 3, 3, 9); // beyond 16 bits: still off the screen
    // Colour 0 stands for the background and is replaced by the picture's pixel at the flush.
    QueuePixel(639, 479, 0);
    FlushBatch();
    EXPECT_EQ(Pixel(5, 5), 90);
    EXPECT_EQ(Pixel(3, 3), 7);
    EXPECT_EQ(Pixel(639, 0), 7);
    EXPECT_EQ(Pixel(0, 479), 7);
    EXPECT_EQ(Pixel(639, 479), BackgroundValue(639, 479));
    EXPECT_EQ(QueuedPixelCount(), 0);

    // Without a background, colour 0 stays 0; an empty flush draws nothing.
    FreePicture(Background);
    BeginBatch();
    QueuePixel(1, 1, 0);
    FlushBatch();
    EXPECT_EQ(Pixel(1, 1), 0);
    BeginBatch();
    FlushBatch();
    EXPECT_EQ(Pixel(2, 2), 7);
}

TEST_F(PrimitivesTest, BatchHoldsItsCapacityAndDropsFurtherEntries)
{
    FillScreen(7);
    BeginBatch();
    for (int i = 0; i < BatchCapacity; ++i) QueuePixel(i % 640, (i / 640) % 480, 1 + i / 307200);
    // As the largest colour, 99 would win at this pixel if it were stored. The batch ends before
    // reaching it: (639,467) is entry 299519 and is drawn, while (10,470) would be entry 300810
    // and keeps its 7.
    QueuePixel(10, 470, 99); // one too many
    EXPECT_EQ(QueuedPixelCount(), BatchCapacity);
    FlushBatch();
    EXPECT_EQ(Pixel(10, 470), 7);
    EXPECT_EQ(Pixel(639, 467), 1);
}

TEST_F(PrimitivesTest, SpritesSkipTransparentAndRecolour)
{
    // Stored 46 is the transparent value of a sprite loaded with transparent 0 at 46.
    TPicture bean = MakePicture(3, 1, 46, 46, {46, 47, 50});
    FillScreen(7);
    DrawSprite(bean, 10, 10);
    EXPECT_EQ(Pixel(10, 10), 7);
    EXPECT_EQ(Pixel(11, 10), 47);
    EXPECT_EQ(Pixel(12, 10), 50);

    // The heart at 21 drawn into seat 4's range at 36.
    TPicture heart = MakePicture(6, 1, 21, 21, {21, 22, 23, 24, 25, 22});
    // Each value moves by 36 - 21 = 15, so 22 to 25 become 37 to 40, while the transparent 21 is
    // skipped.
    DrawSpriteIn(heart, 20, 10, 36);
    EXPECT_EQ(Pixel(20, 10), 7);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(Pixel(20 + c, 10), 36 + c);

    // Erasing restores the background over the whole rectangle, transparent or not,
    // and clips at the screen edge.
    EraseSprite(heart, 636, 10);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Pixel(636 + c, 10), BackgroundValue(636 + c, 10));
    EXPECT_EQ(Pixel(0, 11), 7);
}

TEST_F(PrimitivesTest, PauseSleepsInSlicesAndStopsAtAKey)
{
    std::vector<int> slices;
    SetDelayHook([&](int ms) { slices.push_back(ms); });
    EXPECT_FALSE(Pause(250));
    EXPECT_EQ(slices, (std::vector<int>{100, 100, 50}));

    slices.clear();
    PushKey('x');
    PushKey('y');
    // The keys were already waiting, yet one full slice passes first, because the keyboard is
    // looked at after each delay. Both keys are taken, so neither is left for whatever reads next.
    EXPECT_TRUE(Pause(2000));
    EXPECT_EQ(slices, std::vector<int>{100});
    EXPECT_FALSE(KeyPressed()) << "every waiting key is read";

    // A key that comes during the last slice still counts.
    slices.clear();
    SetDelayHook([&](int ms) {
        slices.push_back(ms);
        // Pushed during the closing 50 ms slice, so the keyboard has to be checked once more after
        // the last delay.
        if (slices.size() == 2) PushKey('z');
    });
    EXPECT_TRUE(Pause(150));
    EXPECT_EQ(slices, (std::vector<int>{100, 50}));

    slices.clear();
    PushKey('k');
    EXPECT_FALSE(Pause(0));
    EXPECT_FALSE(Pause(-5));
    EXPECT_TRUE(slices.empty());
    EXPECT_TRUE(KeyPressed()) << "a wait of 0 does not look at the keyboard";
}

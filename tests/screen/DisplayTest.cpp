// The headless screen: pixels, colour registers as a hardware palette, keys, the virtual
// clock and screenshots.
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "tests/screen/ScreenFixture.h"

using DisplayTest = ScreenTest;

TEST_F(DisplayTest, RunsHeadlessOnTheVirtualClock)
{
    EXPECT_TRUE(ScreenIsOpen());
    EXPECT_FALSE(ScreenIsWindow());
    std::int64_t before = ClockMs();
    // The clock is virtual, so the difference must be exactly 1234, with no tolerance for a late
    // wake-up.
    Delay(1234);
    EXPECT_EQ(ClockMs() - before, 1234);
}

TEST_F(DisplayTest, PixelsOffTheScreenAreNotDrawn)
{
    PutPixel(639, 479, 7);
    PutPixel(0, 0, 9);
    // A test of the linear index y * 640 + x alone would let some of these through: (640, 0) gives
    // 640, which is pixel (0, 1), and (100000, 3) gives 101920, still inside the 307200 bytes. So
    // x and y must each be checked.
    for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-1, -1}, {100000, 3}}) PutPixel(x, y, 5);
    EXPECT_EQ(Pixel(639, 479), 7);
    EXPECT_EQ(Pixel(0, 0), 9);
    // A wrapped write would land on some valid pixel, so the whole buffer is searched for colour
    // 5.
    int fives = 0;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) fives += ScreenBytes()[i] == 5;
    EXPECT_EQ(fives, 0);
}

TEST_F(DisplayTest, RegistersKeepSixBitsAndRecolourPixelsAlreadyShown)
{
    EXPECT_EQ(ColourRegister(0).R + ColourRegister(0).G + ColourRegister(0).B, 0);
    PutPixel(10, 10, 200);
    // Each component loses its low two bits: 255 >> 2 = 63, 131 >> 2 = 32, 3 >> 2 = 0.
    SetColour(200, 255, 131, 3);
    TColourRegister r = ColourRegister(200);
    EXPECT_EQ(r.R, 63);
    EXPECT_EQ(r.G, 32);
    EXPECT_EQ(r.B, 0);
    // The shown colour expands 6 bits back to 8: (v << 2) | (v >> 4).
    EXPECT_EQ(ScreenRgb()[200], 0xFF8200u);
    // Multiples of 4 this small survive the round trip: 4 becomes 1 and expands to 4 again. The
    // pixel holds index 200, not a colour, so it changes without being drawn again.
    SetColour(200, 4, 8, 12);
    EXPECT_EQ(ScreenRgb()[Pixel(10, 10)], 0x04080Cu);
    SetColour(256, 1, 2, 3);
    SetColour(-1, 1, 2, 3);
    EXPECT_EQ(ScreenRgb()[0], 0u);
}

TEST_F(DisplayTest, KeysComeOutInOrderAndOnlyOnce)
{
    EXPECT_FALSE(KeyPressed());
    PushKey('Q');
    PushKey(13);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'Q');
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_FALSE(KeyPressed());
    // No key can come any more: ReadKey does not hang.
    EXPECT_EQ(ReadKey(), 0);
}

TEST_F(DisplayTest, ScreenshotIsThePngOfTheShownColours)
{
    SetColour(20, 255, 0, 0);
    PutPixel(3, 2, 20);
    auto path = std::filesystem::temp_directory_path() / "arena-screen-test.png";
    ASSERT_TRUE(SaveScreenshot(path.string()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // RGB. PNG_IMAGE_SIZE depends on this format, so the buffer must be sized after it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // Row 2, column 3, three bytes a pixel; swapped coordinates would miss it.
    const png_byte* red = &rgb[(2 * 640 + 3) * 3];
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(rgb[0], 0);
    std::filesystem::remove(path);

    EXPECT_FALSE(SaveScreenshot("/nonexistent-folder/shot.png"));
}

// Every picture arena reads exists in the PCX subset, has its size and uses only the
// palette entries its colour range shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/gamefiles/GameFiles.h"

using gamefiles::LoadPcx;

namespace {

// Checks the pictures in the build's game folder against a table. Expected() lists path, exact
// size, colour limit and corner rule; the first test loads each listed file with LoadPcx and
// compares header, size and pixel values. Two further tests name their own files and look at
// palette entry 0 and at the growth of the logo frames. Each test reads its files afresh, so the
// tests share no state and need no order.
struct TExpected {
    std::string Path;
    int Width, Height;     // exact size
    int Colours;           // values must stay below this
    bool ClearCorners;     // value 0 (transparent or black) in both top corners
};

std::vector<TExpected> Expected() {
    std::vector<TExpected> list = {
        {"pcx/warning.pcx", 640, 480, 200, false},
        {"pcx/provedbyQX.pcx", 280, 92, 200, true},
        {"pcx/zvblogo.pcx", 640, 480, 20, true},
        {"pcx/background.pcx", 640, 480, 49, false},
        {"pcx/results.pcx", 640, 480, 200, false},
        {"pcx/inoutro/font_x.pcx", 640, 480, 5, false},
        {"pcx/stena.pcx", 16, 16, 5, false},
        {"pcx/heart.pcx", 16, 16, 5, true},
    };
    for (int n = 1; n <= 4; ++n) list.push_back({"pcx/inoutro/intro_" + std::to_string(n) + ".pcx", 640, 480, 200, false});
    for (int n = 1; n <= 8; ++n) list.push_back({"pcx/inoutro/outro_" + std::to_string(n) + ".pcx", 640, 480, 200, false});
    // The number only picks the file; each frame is 640 x 480. LogoGrowsFromFrameToFrame repeats
    // these sizes, so a new frame belongs in both lists.
    for (int size : {5, 10, 20, 30, 40, 60, 80, 100, 150, 200, 250, 300}) {
        list.push_back({"pcx/logo/logo" + std::to_string(size) + ".pcx", 640, 480, 100, true});
    }
    for (const char* bean : {"zlata", "zrava", "tehlova", "zmetena", "neviditelna", "tyckova", "otaznik"}) {
        list.push_back({std::string("pcx/fazulka_") + bean + ".pcx", 16, 16, 5, true});
    }
    for (const char* colour : {"red", "green", "blue", "yellow", "white"}) {
        for (const char* facing : {"up", "right", "down", "left"}) {
            list.push_back({std::string("pcx/panacik_") + colour + "_" + facing + ".pcx", 16, 16, 5, true});
        }
    }
    for (const char* colour : {"red", "green", "blue", "yellow"}) {
        list.push_back({std::string("pcx/text_") + colour + ".pcx", 5, 1, 5, false});
    }
    for (const char* icon : {"zrava", "zmetena", "neviditelna", "tehlova"}) {
        list.push_back({std::string("pcx/status_") + icon + ".pcx", 16, 16, 5, true});
    }
    return list;
}

}  // namespace

TEST(GamePictures, EveryPictureIsValidAndStaysInItsColours) {
    for (const TExpected& e : Expected()) {
        SCOPED_TRACE(e.Path);
        pcxscale::TPcxFile picture;
        // A failed read ends the whole test, because the lines below index into what the read
        // fills in; pictures later in the list then go unchecked.
        ASSERT_EQ(LoadPcx(e.Path, picture), pcxscale::TReadStatus::Ok);
        EXPECT_EQ(picture.Header[0], 10);
        EXPECT_EQ(picture.Header[3], 8);
        EXPECT_EQ(picture.Header[65], 1);
        // The 5 x 1 text pictures must therefore say 5 here, not a length rounded up to an even 6.
        EXPECT_EQ(pcxscale::HeaderWord(picture.Header, 66), e.Width);  // no row padding
        EXPECT_EQ(picture.PaletteBlock[0], 12);
        EXPECT_EQ(picture.Width, e.Width);
        EXPECT_EQ(picture.Height, e.Height);
        // Pixel values are palette indices, so a limit of 5 lets 0 to 4 through.
        const int top = *std::max_element(picture.Pixels.begin(), picture.Pixels.end());
        EXPECT_LT(top, e.Colours);
        if (e.ClearCorners) {
            EXPECT_EQ(picture.Pixels[0], 0);
            // The rows lie one after another, so the top right corner of a 640 wide picture is
            // index 639.
            EXPECT_EQ(picture.Pixels[e.Width - 1], 0);
        }
    }
}

TEST(GamePictures, BlackWhereTheScreenIsBlack) {
    // The logo frames zoom out of a black screen and the credit's clear value 0 shows the
    // cleared screen, so entry 0 is black in them.
    for (const char* path : {"pcx/logo/logo5.pcx", "pcx/logo/logo300.pcx", "pcx/provedbyQX.pcx", "pcx/zvblogo.pcx"}) {
        pcxscale::TPcxFile picture;
        ASSERT_EQ(LoadPcx(path, picture), pcxscale::TReadStatus::Ok) << path;
        // Byte 0 is the marker and entry i starts at 1 + 3 * i. The bytes add up as int, so the
        // sum is 0 only when all three are 0.
        EXPECT_EQ(picture.PaletteBlock[1] + picture.PaletteBlock[2] + picture.PaletteBlock[3], 0) << path;
    }
}

TEST(GamePictures, LogoGrowsFromFrameToFrame) {
    // Starting at -1 lets the first frame pass with any count; from then on each frame needs
    // strictly more nonzero pixels than the one before.
    int previous = -1;
    for (int size : {5, 10, 20, 30, 40, 60, 80, 100, 150, 200, 250, 300}) {
        pcxscale::TPcxFile picture;
        ASSERT_EQ(LoadPcx("pcx/logo/logo" + std::to_string(size) + ".pcx", picture), pcxscale::TReadStatus::Ok);
        const int lit = static_cast<int>(std::count_if(picture.Pixels.begin(), picture.Pixels.end(),
                                                       [](uint8_t v) { return v != 0; }));
        EXPECT_GT(lit, previous) << size;
        previous = lit;
    }
}

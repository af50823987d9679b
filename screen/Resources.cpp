// The pictures of the game screen, loaded once before the first game and kept for the run.
#include <string>

#include "screen/Font.h"
#include "screen/Picture.h"

TPicture Background;
TPicture ResultsPicture;
TPicture FontPicture;
TPicture WallSprite;
TPicture HeartSprite;
TPicture BeanSprites[BeanKinds];
TPicture FigureSprites[9][4];
TPicture TextColours;
TPicture StatusIcons[StatusKinds];

// Seats count from 1, so entry 0 is only a filler.
const char* const SeatColourNames[9] = {"", "red", "green", "blue", "yellow", "white", "white", "white", "white"};

// Five registers per seat: seat 3 gives 31, and seats 5..8 all count as 5 and give 41.
int FigureColourBase(int seat) { return 16 + 5 * (seat < 5 ? seat : 5); }

void LoadResources()
{
    LoadPicture("pcx/background.pcx", 49, 201, Background, -1, false);
    // Registers 50..249 overlap the sprites' and the background's, so only the pixels are loaded
    // now; ShowResults writes the colours when it wipes the picture in.
    LoadPicture("pcx/results.pcx", 200, 50, ResultsPicture, -1, false);
    LoadPicture("pcx/inoutro/font_x.pcx", 5, 250, FontPicture, -1, true);
    // Must follow the load of FontPicture, which it reads.
    BuildFont(FontPicture, 1, Font);
    LoadPicture("pcx/stena.pcx", 5, 16, WallSprite, -1, true);
    LoadPicture("pcx/heart.pcx", 5, 21, HeartSprite, 0, false);

    // In TBeanKind order, since k indexes both. The ranges run from 46..50 up to 76..80, just
    // below the text colours.
    static const char* const Beans[BeanKinds] = {"zlata", "zrava", "tehlova", "zmetena", "neviditelna", "tyckova", "otaznik"};
    for (int k = 0; k < BeanKinds; ++k)
        LoadPicture(std::string("pcx/fazulka_") + Beans[k] + ".pcx", 5, 46 + 5 * k, BeanSprites[k], 0, true);

    static const char* const Facings[4] = {"up", "right", "down", "left"};
    for (int seat = 1; seat <= 8; ++seat)
        for (int facing = 0; facing < 4; ++facing)
            LoadPicture(std::string("pcx/panacik_") + SeatColourNames[seat] + "_" + Facings[facing] + ".pcx", 5,
                        FigureColourBase(seat), FigureSprites[seat][facing], 0, true);

    // Each load replaces the pixels of the one before, but the registers stay written: 81..85 for
    // seat 1 up to 96..100 for seat 4.
    for (int seat = 1; seat <= 4; ++seat)
        LoadPicture(std::string("pcx/text_") + SeatColourNames[seat] + ".pcx", 5, 76 + 5 * seat, TextColours, -1, true);

    // In TStatusKind order, which differs from the bean order: brick comes last here.
    static const char* const Icons[StatusKinds] = {"zrava", "zmetena", "neviditelna", "tehlova"};
    for (int k = 0; k < StatusKinds; ++k)
        LoadPicture(std::string("pcx/status_") + Icons[k] + ".pcx", 5, 101 + 5 * k, StatusIcons[k], 0, true);
}

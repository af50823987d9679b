#pragma once
// In-memory pictures, the loader and the direct decoder, and the game-screen pictures.
//
// A picture is loaded into a range of colour registers (first colour, count): every stored
// pixel value is the file's value plus the first colour, modulo 256, and the file's palette
// entries 0..count-1 are what those registers get. Pictures visible together use disjoint
// ranges.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/Pcx.h"

struct TPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t ColourCount = 0;
    std::int32_t FirstColour = 0;
    std::int16_t Transparent = NoTransparent; // stored value drawing routines skip
    std::vector<std::uint8_t> Pixels;         // Width x Height, row-major, top row first
    std::vector<std::uint8_t> Palette;        // 768 bytes from the file, as stored

    static constexpr std::int16_t NoTransparent = -1;
};

// Width = Height = 0: draws nothing anywhere.
bool PictureEmpty(const TPicture& picture);

// Largest picture kept in memory; a header promising more is refused as an empty picture.
constexpr std::int64_t MaxPicturePixels = 4096 * 4096;

// Decodes a whole PCX file held in memory into the picture. transparent is a file value
// (before the shift), negative for none; setColours writes the registers first..first+count-1
// from the palette when its marker is 12. On any error the picture is empty and no register
// has changed.
TPcxError DecodePicture(std::span<const std::uint8_t> bytes, int count, int first, TPicture& picture,
                        int transparent, bool setColours);

// Loads a file. A missing, unreadable or rejected file gives an empty picture without a
// message; a picture too large to hold is refused the same way with a line on standard
// error. A file cut short inside its header or its palette block ends the program with an
// input/output error (status 100).
void LoadPicture(const std::string& file, int count, int first, TPicture& picture, int transparent, bool setColours);

// Decodes straight onto the screen with the top-left pixel at (x, y), nothing kept in memory.
// Pixels whose file value equals transparent are skipped (-1: none). The registers
// first..first+count-1 are written before the first pixel whenever the palette marker is 12.
void DrawPictureBytes(std::span<const std::uint8_t> bytes, int x, int y, int count, int first, int transparent);
void DrawPictureFile(const std::string& file, int x, int y, int count, int first, int transparent);

void FreePicture(TPicture& picture);

// ---- The game-screen pictures --------------------------------------------------------

enum TBeanKind { BeanGolden, BeanVoracious, BeanBrick, BeanConfusion, BeanInvisibility, BeanStick, BeanQuestion, BeanKinds };
enum TStatusKind { StatusVoracious, StatusConfusion, StatusInvisibility, StatusBrick, StatusKinds };

extern TPicture Background;     // 49 colours at 201
extern TPicture ResultsPicture; // 200 colours at 50
extern TPicture FontPicture;    // 5 colours at 250
extern TPicture WallSprite;     // 5 colours at 16
extern TPicture HeartSprite;    // 5 colours at 21, always drawn recoloured
extern TPicture BeanSprites[BeanKinds];
extern TPicture FigureSprites[9][4]; // [seat 1..8][facing up, right, down, left]
extern TPicture TextColours;         // only its effect on the registers is used
extern TPicture StatusIcons[StatusKinds];

// "red", "green", "blue", "yellow" for seats 1..4, "white" for the hunters 5..8.
extern const char* const SeatColourNames[9];
// First register of a seat's figure colours: 21, 26, 31, 36 for seats 1..4, 41 for hunters.
int FigureColourBase(int seat);

// Loads every game-screen picture and builds the font from the font picture.
void LoadResources();

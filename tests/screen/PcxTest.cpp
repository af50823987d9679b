// PCX decoding from hand-built files: exact pixels, the colour shift, the palette block,
// rejected and truncated files.
#include <filesystem>
#include <fstream>

#include "tests/screen/ScreenFixture.h"

using PcxTest = ScreenTest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Decodes with a range of five registers and expects success. Colour registers stay as they are
// unless setColours is passed.
TPicture Decode(const Bytes& file, int first = 0, int transparent = -1, bool setColours = false)
{
    TPicture p;
    EXPECT_EQ(DecodePicture(file, 5, first, p, transparent, setColours), TPcxError::None);
    return p;
}

// The stream is a temporary, so the file is flushed and closed before the path is returned and can
// be read at once. The caller removes the file.
std::string WriteTemp(const std::string& name, const Bytes& bytes)
{
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

} // namespace

struct DecodeCase {
    const char* Name;
    int Width, Height, BytesPerLine;
    Bytes Data;
    Bytes Expected;
};

TEST_F(PcxTest, DecodesRunsAcrossRowsAndSkipsPadding)
{
    // A byte from 0xC0 up holds a run count in its low six bits, and the next byte is the value.
    // In the fifth case 0xC3, 9 means three nines: two fill row 0, the padding byte 0x77 is passed
    // over, and the third starts row 1 before the plain 8.
    const DecodeCase cases[] = {
        {"plain bytes, no padding", 3, 2, 3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        // Odd width, one padding byte per row: 0xC5 is skipped undecoded, not taken as a run.
        {"one padding byte per row", 3, 2, 4, {1, 2, 3, 0xC5, 4, 5, 6, 0xC5}, {1, 2, 3, 4, 5, 6}},
        {"count byte 0xC0 gives no pixel", 2, 1, 2, {0xC0, 9, 7, 8}, {7, 8}},
        {"run stops when the last row is full", 2, 2, 2, {0xC7, 3}, {3, 3, 3, 3}},
        {"run continues after the row's padding", 2, 2, 3, {0xC3, 9, 0x77, 8}, {9, 9, 9, 8}},
        {"values 0xC0 and up only through runs", 2, 1, 2, {0xC1, 0xC8, 0xC1, 0xFF}, {0xC8, 0xFF}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPicture p = Decode(PcxBytes(c.Width, c.Height, c.BytesPerLine, c.Data));
        ASSERT_EQ(p.Width, c.Width);
        ASSERT_EQ(p.Height, c.Height);
        EXPECT_EQ(p.Pixels, c.Expected);
    }
}

TEST_F(PcxTest, RunOf63CrossesTheRowEnd)
{
    // 100 pixels per row; 90 single pixels, then a run of 63 puts 10 at the end of row 0
    // and 53 at the start of row 1.
    Bytes data(90, 1);
    data.push_back(0xFF);
    data.push_back(7);
    data.push_back(2);
    TPicture p = Decode(PcxBytes(100, 2, 100, data));
    EXPECT_EQ(p.Pixels[89], 1);
    for (int i = 90; i < 153; ++i) ASSERT_EQ(p.Pixels[i], 7) << i;
    // Pixel 153 is 90 + 63, the first one after the run. The 2 there shows that the run neither
    // lost nor gained a pixel at the row end.
    EXPECT_EQ(p.Pixels[153], 2);
}

TEST_F(PcxTest, FullScreenPictureDecodesEveryRow)
{
    Bytes data;
    // Each row is 20 runs of 32 and its values are one higher than in the row above, so a lost or
    // shifted row changes the last pixel, which is (19 + 479) % 192 = 114.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 32) {
            data.push_back(0xE0); // run of 32
            data.push_back(std::uint8_t((x / 32 + y) % 192));
        }
    TPicture p = Decode(PcxBytes(640, 480, 640, data));
    ASSERT_EQ(p.Pixels.size(), 640u * 480u);
    EXPECT_EQ(p.Pixels[0], 0);
    EXPECT_EQ(p.Pixels[479 * 640 + 639], (19 + 479) % 192);
}

TEST_F(PcxTest, ValuesShiftIntoTheRegisterRangeWithWrapAround)
{
    // The first register is added to each file value in eight bits: 201 + 48 = 249, while 201 + 60
    // = 261 wraps to 5.
    TPicture p = Decode(PcxBytes(2, 1, 2, {48, 60}), 201);
    EXPECT_EQ(p.Pixels, (Bytes{249, 5}));
    EXPECT_EQ(p.FirstColour, 201);
    EXPECT_EQ(p.Transparent, TPicture::NoTransparent);

    // The transparent value is given as a file value and shifted like the pixels, so 0 in a range
    // from 46 is stored as 46. Sprites can then compare it with stored pixels directly.
    EXPECT_EQ(Decode(PcxBytes(1, 1, 1, {0}), 46, 0).Transparent, 46);
}

TEST_F(PcxTest, PaletteComesFromTheLastBlockAndWritesColoursOnlyWhenAsked)
{
    Bytes file = PcxBytes(1, 1, 1, {0});
    TPicture p = Decode(file, 100, -1, false);
    ASSERT_EQ(p.Palette.size(), 768u);
    // Entry i of the test palette is (i, 2i, 3i), so index 3 * 5 + 1 is the green of entry 5. The
    // picture keeps the full 8-bit values; only the registers are cut to 6 bits.
    EXPECT_EQ(p.Palette[3 * 5 + 1], 10);
    EXPECT_EQ(ColourRegister(104).B, 0) << "no register changes without set colours";

    // Entry 4 is (4, 8, 12): registers keep 6 bits.
    Decode(file, 100, -1, true);
    EXPECT_EQ(ColourRegister(104).R, 1);
    EXPECT_EQ(ColourRegister(104).G, 2);
    EXPECT_EQ(ColourRegister(104).B, 3);
    // Five registers from 100 end at 104. Had 105 been written too, its blue would be 15 >> 2 = 3.
    EXPECT_EQ(ColourRegister(105).B, 0) << "only count registers";

    // Another marker: the palette is still kept, no colours are written.
    TPicture q = Decode(PcxBytes(1, 1, 1, {0}, 11), 150, -1, true);
    EXPECT_EQ(q.Palette[3 * 4 + 2], 12);
    // With the colours written, this register would hold 12 >> 2 = 3, as 104 does above.
    EXPECT_EQ(ColourRegister(154).B, 0);
}

TEST_F(PcxTest, RejectedFilesGiveAnEmptyPicture)
{
    Bytes notPcx = PcxBytes(1, 1, 1, {0});
    // Each bad file spoils one header field of a good one: byte 0 is the format marker, byte 3 the
    // bits per pixel and byte 65 the number of colour planes.
    notPcx[0] = 11;
    Bytes fourBits = PcxBytes(1, 1, 1, {0});
    fourBits[3] = 4;
    Bytes twoPlanes = PcxBytes(1, 1, 1, {0});
    twoPlanes[65] = 2;
    // The header claims more than four billion pixels with only two bytes of data behind it. The
    // size has to be refused before memory is taken for the pixels.
    Bytes huge = PcxBytes(65535, 65535, 65535, {0xC1, 5});
    const std::pair<Bytes, TPcxError> cases[] = {
        {notPcx, TPcxError::NotPcx},
        {fourBits, TPcxError::Unsupported},
        {twoPlanes, TPcxError::Unsupported},
        {huge, TPcxError::TooLarge},
    };
    for (const auto& [file, error] : cases) {
        TPicture p = SolidPicture(2, 2, 0, -1, 1); // a previous load is replaced
        EXPECT_EQ(DecodePicture(file, 5, 30, p, -1, true), error);
        EXPECT_TRUE(PictureEmpty(p));
        EXPECT_EQ(p.Width, 0);
        EXPECT_TRUE(p.Pixels.empty());
        // Register 34 is the fifth of the range from 30 and would get blue 3 from the palette. It
        // stays 0 although colours were asked for, so a rejected file leaves no trace in the
        // registers.
        EXPECT_EQ(ColourRegister(34).B, 0) << "no colours for a rejected file";
    }
}

TEST_F(PcxTest, LoadPictureOfMissingFileIsEmptyAndSilent)
{
    // Starting from a filled picture shows that a failed load clears the old contents and does not
    // leave them in use.
    TPicture p = SolidPicture(2, 2, 0, -1, 1);
    testing::internal::CaptureStderr();
    LoadPicture("no/such/file.pcx", 5, 10, p, 0, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(PictureEmpty(p));
}

TEST_F(PcxTest, HugeHeaderIsRefusedWithAMessage)
{
    std::string path = WriteTemp("arena-huge.pcx", PcxBytes(65535, 65535, 65535, {0xC1, 5}));
    TPicture p;
    testing::internal::CaptureStderr();
    LoadPicture(path, 5, 10, p, -1, false);
    // Unlike a missing file, a refused one is reported, and the message must name it.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("arena-huge.pcx"), std::string::npos);
    EXPECT_TRUE(PictureEmpty(p));
    // Drawing straight to the screen needs no memory and draws the pixels the data has.
    DrawPictureFile(path, 0, 0, 5, 10, -1);
    // The data is a single run of one pixel with value 5, so one pixel appears, at 5 + 10 = 15.
    EXPECT_EQ(Pixel(0, 0), 15);
    std::filesystem::remove(path);
}

TEST_F(PcxTest, TruncatedFilesStopTheProgramWithAnInputOutputError)
{
    Bytes full = PcxBytes(1, 1, 1, {0});
    // 100 bytes end inside the 128-byte header; 700 bytes hold the header but are fewer than the
    // 768 bytes of a palette. The two files thus fail at different reads.
    std::string header = WriteTemp("arena-short-header.pcx", Bytes(full.begin(), full.begin() + 100));
    std::string palette = WriteTemp("arena-short-palette.pcx", Bytes(full.begin(), full.begin() + 700));
    TPicture p;
    // EXPECT_EXIT runs the load in a child process, so exit code 100 ends only that child, and the
    // text is matched against its error output. Both files have to stay until the last of these
    // checks has run.
    EXPECT_EXIT(LoadPicture(header, 5, 0, p, -1, false), testing::ExitedWithCode(100),
                "arena-short-header.pcx: input/output error");
    EXPECT_EXIT(LoadPicture(palette, 5, 0, p, -1, false), testing::ExitedWithCode(100),
                "arena-short-palette.pcx: input/output error");
    EXPECT_EXIT(DrawPictureFile(palette, 0, 0, 5, 0, -1), testing::ExitedWithCode(100), "arena-short-palette.pcx");
    std::filesystem::remove(header);
    std::filesystem::remove(palette);
}

TEST_F(PcxTest, DrawPictureFileWritesColoursThenPixelsSkippingTransparent)
{
    std::string path = WriteTemp("arena-draw.pcx", PcxBytes(3, 2, 3, {0, 1, 2, 2, 0, 1}));
    FillScreen(99);
    // Row 10 holds file values 0, 1, 2 and row 11 holds 2, 0, 1. Value 0 is transparent and leaves
    // the 99; the others are shifted by 40 to 41 and 42.
    DrawPictureFile(path, 637, 10, 3, 40, 0); // partly off the right edge
    EXPECT_EQ(Pixel(637, 10), 99);
    EXPECT_EQ(Pixel(638, 10), 41);
    EXPECT_EQ(Pixel(639, 10), 42);
    EXPECT_EQ(Pixel(637, 11), 42);
    EXPECT_EQ(Pixel(638, 11), 99);
    // Register 42 is entry 2 of the palette, (2, 4, 6), cut to 6 bits.
    EXPECT_EQ(ColourRegister(42).G, 4 >> 2);
    EXPECT_EQ(ColourRegister(42).B, 6 >> 2);
    std::filesystem::remove(path);
}

TEST_F(PcxTest, LoadResourcesLoadsEveryPictureIntoItsRegisters)
{
    // Every file the game screen reads, as a 1x1 picture of file value 1; palette entry i
    // is (i, 2i, 3i), so a written register r of a range at first f holds (r - f) * 3 in blue.
    auto folder = std::filesystem::temp_directory_path() / "arena-resources";
    // The folder repeats the layout that LoadResources expects below the current directory,
    // including the subfolder for the font.
    std::filesystem::create_directories(folder / "pcx" / "inoutro");
    std::vector<std::string> names = {"background", "results", "inoutro/font_x", "stena", "heart"};
    for (const char* bean : {"zlata", "zrava", "tehlova", "zmetena", "neviditelna", "tyckova", "otaznik"})
        names.push_back(std::string("fazulka_") + bean);
    for (const char* colour : {"red", "green", "blue", "yellow", "white"})
        for (const char* facing : {"up", "right", "down", "left"})
            names.push_back(std::string("panacik_") + colour + "_" + facing);
    for (const char* colour : {"red", "green", "blue", "yellow"}) names.push_back(std::string("text_") + colour);
    for (const char* icon : {"zrava", "zmetena", "neviditelna", "tehlova"}) names.push_back(std::string("status_") + icon);
    const Bytes file = PcxBytes(1, 1, 1, {1});
    for (const std::string& name : names)
        std::ofstream(folder / "pcx" / (name + ".pcx"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    auto here = std::filesystem::current_path();
    // LoadResources takes no path and reads relative to the current directory, so the test moves
    // there. It moves back before the folder is removed and before any assertion can leave the
    // test early, which would strand later tests in the wrong place.
    std::filesystem::current_path(folder);
    LoadResources();
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);

    struct Expect {
        const TPicture* Picture;
        int First;
        int Transparent;
    };
    // The figures of seats 5 to 8 share the one range at 41, so both ends of that group are
    // checked, with the first and last facing.
    const Expect pictures[] = {
        {&Background, 201, TPicture::NoTransparent}, {&ResultsPicture, 50, TPicture::NoTransparent},
        {&FontPicture, 250, TPicture::NoTransparent}, {&WallSprite, 16, TPicture::NoTransparent},
        {&HeartSprite, 21, 21}, {&BeanSprites[BeanGolden], 46, 46}, {&BeanSprites[BeanQuestion], 76, 76},
        {&FigureSprites[1][0], 21, 21}, {&FigureSprites[4][3], 36, 36}, {&FigureSprites[5][0], 41, 41},
        {&FigureSprites[8][3], 41, 41}, {&TextColours, 96, TPicture::NoTransparent},
        {&StatusIcons[StatusVoracious], 101, 101}, {&StatusIcons[StatusBrick], 116, 116},
    };
    for (const Expect& e : pictures) {
        ASSERT_FALSE(PictureEmpty(*e.Picture)) << e.First;
        EXPECT_EQ(e.Picture->FirstColour, e.First);
        // The file's only pixel has value 1, so it is stored as the range's first register plus
        // one.
        EXPECT_EQ(e.Picture->Pixels[0], e.First + 1);
        EXPECT_EQ(e.Picture->Transparent, e.Transparent);
    }
    // Written: wall, figures, beans, text colours, icons, font.
    for (int first : {16, 21, 36, 41, 46, 76, 81, 96, 101, 116, 250})
        EXPECT_EQ(ColourRegister(first + 4).B, 3) << first;
    // Not written: the results picture (50 up) beyond the game ranges, and the background.
    EXPECT_EQ(ColourRegister(125).B, 0);
    EXPECT_EQ(ColourRegister(205).B, 0);
}

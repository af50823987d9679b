// A developer's look at the screen layer: draws a picture, sprites and text, then waits for
// a key and prints its code. With a file name as argument it also saves a screenshot there.
//   build/tests/screen_demo [shot.png]
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "tests/common/PcxBytes.h"

namespace {

// A PCX file of the given stored values with a palette from the colour function.
std::vector<std::uint8_t> MakePcx(int width, int height, const std::vector<std::uint8_t>& values,
                                  const std::function<std::array<int, 3>(int)>& colour)
{
    return PcxBytes(width, height, width, PcxRuns(values), 12, colour);
}

// 5x7 shapes of the letters the demo writes; other characters get a box.
const char* Shape(char c)
{
    switch (c) {
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'E': return "######....#....####.#....#....#####";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    case 'S': return ".#####....#.....###.....#....#####.";
    case 'C': return ".#####....#....#....#....#.....####";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    case 'K': return "#...##..#.#.#..##...#.#..#..#.#...#";
    case ' ': return "...................................";
    default: return "######...##...##...##...##...######";
    }
}

// A font sheet with marks: four lines of 20, 20, 20 and 18 glyphs, each 5x7 drawn at twice
// the size, background 0, ink in the brightest shade.
TPicture DemoFont()
{
    std::vector<std::uint8_t> v(640 * 480, 0);
    auto set = [&](int x, int y, int value) { v[y * 640 + x] = std::uint8_t(value); };
    std::size_t ch = 0;
    for (int line = 0; line < 4; ++line) {
        const int top = 10 + line * 40, barTop = top + 4, baseline = barTop + 16;
        set(600, top, 1);
        for (int y = barTop; y < barTop + 20; ++y) set(1, y, 4);
        for (int y = barTop; y <= baseline; ++y) set(2, y, 4);
        if (line == 0) {
            set(0, barTop, 4);
            set(3, barTop + 1, 4);
        }
        int left = 10;
        for (int g = 0; g < (line == 3 ? 18 : 20); ++g, ++ch) {
            const char* shape = Shape(FontCharacters[ch]);
            for (int x = 0; x < 10; ++x) set(left + x, top + 1, 1);
            for (int r = 0; r < 14; ++r)
                for (int c = 0; c < 10; ++c)
                    if (shape[(r / 2) * 5 + c / 2] == '#') set(left + c, baseline - 13 + r, 4);
            left += 14;
        }
    }
    std::vector<std::uint8_t> file = MakePcx(640, 480, v, [](int i) {
        int grey = i * 60;
        return std::array<int, 3>{grey, grey, grey};
    });
    TPicture picture;
    DecodePicture(file, 5, 250, picture, -1, true);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    StartGraphics();

    // The picture: a full-screen gradient of 49 colours at 201, straight from its file bytes.
    std::vector<std::uint8_t> values(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) values[y * 640 + x] = std::uint8_t(((x / 16) + (y / 16)) % 49);
    auto gradient = MakePcx(640, 480, values, [](int i) { return std::array<int, 3>{i * 5, 40 + i * 2, 200 - i * 4}; });
    DecodePicture(gradient, 49, 201, Background, -1, false);
    WipeInPicture(Background, 49, 201);

    // The sprite: a ring whose outside and hole are transparent (stored 0 at 46).
    std::vector<std::uint8_t> ring(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            ring[y * 32 + x] = std::uint8_t(d < 100 || d > 225 ? 0 : 1 + (x + y) % 4);
        }
    TPicture sprite;
    DecodePicture(MakePcx(32, 32, ring, [](int i) { return std::array<int, 3>{255, 60 * i, 0}; }), 5, 46, sprite, 0, true);
    for (int k = 0; k < 5; ++k) DrawSprite(sprite, 100 + 90 * k, 300);

    BuildFont(DemoFont(), 1, Font);
    SetColour(81, 255, 255, 255);
    SetColour(85, 120, 0, 0);
    const std::string text = "ARENA SCREEN OK";
    BeginBatch();
    DrawText(320 - TextWidth(text, Font) / 2, 150, text, Font);
    DrawTextIn(320 - TextWidth(text, Font) / 2, 220, text, Font, 81, true);
    FlushBatch();

    if (argc > 1 && !SaveScreenshot(argv[1])) std::fprintf(stderr, "cannot write %s\n", argv[1]);
    std::printf("%s screen; press a key\n", ScreenIsWindow() ? "window" : "headless");
    std::fflush(stdout);
    char key = ReadKey();
    std::printf("key %d\n", key);
    CloseGraphics();
    return 0;
}

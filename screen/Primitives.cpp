#include "screen/Primitives.h"

#include "screen/Display.h"

std::int16_t BoardLeft = 0;
std::int16_t BoardTop = 0;

namespace {

constexpr int LargestX = ScreenWidth - 1;
constexpr int LargestY = ScreenHeight - 1;

// Two phases over the screen, each pixel once. Phase 1 sweeps the even columns of the even
// rows from the right while the odd columns of the odd rows sweep from the left; phase 2
// completes the even rows downwards and the odd rows upwards. 40 pauses of 1 ms each.
template <class Set>
void Wipe(const Set& set)
{
    for (int i = 319; i >= 0; --i) {
        for (int j = 0; j < 240; ++j) {
            set(2 * i, 2 * j);
            set(639 - 2 * i, 2 * j + 1);
        }
        if (i % 8 == 1) Delay(1);
    }
    for (int j = 0; j < 240; ++j) {
        for (int i = 0; i < 320; ++i) {
            set(2 * i + 1, 2 * j);
            set(2 * i, 479 - 2 * j);
        }
        if (j % 6 == 1) Delay(1);
    }
}

} // namespace

void WipePattern(const std::function<void(int x, int y)>& set) { Wipe(set); }

void StartGraphics()
{
    OpenScreen();
    BoardLeft = (LargestX + 1 - 528) / 2;
    BoardTop = (LargestY + 1 - 432) / 2;
    SetColour(2, 0, 150, 0);
    SetColour(1, 50, 50, 240);
}

void CloseGraphics() { CloseScreen(); }

void FillScreen(int colour)
{
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, colour);
}

void WipeToColour(int colour)
{
    Wipe([colour](int x, int y) { PutPixel(x, y, colour); });
}

void WipeInPicture(const TPicture& picture, int count, int first)
{
    if (PictureEmpty(picture)) return;
    if (picture.Palette.size() == 768) {
        if (count > 256) count = 256;
        for (int i = 0; i < count; ++i)
            SetColour(first + i, picture.Palette[3 * i], picture.Palette[3 * i + 1], picture.Palette[3 * i + 2]);
    }
    // A picture smaller than the screen leaves colour 0 where it has no pixels.
    const std::size_t size = picture.Pixels.size();
    const std::uint8_t* pixels = picture.Pixels.data();
    Wipe([size, pixels](int x, int y) {
        std::size_t index = std::size_t(y) * ScreenWidth + x;
        PutPixel(x, y, index < size ? pixels[index] : 0);
    });
}

void ShowPictureFile(const std::string& file, int count, int first)
{
    TPicture picture;
    LoadPicture(file, count, first, picture, -1, true);
    WipeInPicture(picture, count, first);
    FreePicture(picture);
}

bool Pause(int ms)
{
    while (ms > 0) {
        Delay(ms < 100 ? ms : 100);
        ms -= 100;
        if (KeyPressed()) {
            while (KeyPressed()) ReadKey();
            return true;
        }
    }
    return false;
}

/*
 * Holds the frame's pixels, colours and changed stretches; a new colour marks all rows, since
 * pixels of that index may be anywhere.
 */
#include "screen/Frame.h"

std::uint8_t FramePixels[ScreenWidth * ScreenHeight];
std::int16_t ChangedLeft[ScreenHeight];
std::int16_t ChangedRight[ScreenHeight];
bool FrameChanged = false;
std::uint32_t FrameRgb[256];

void SetFrameColour(int index, std::uint32_t rgb)
{
    if (FrameRgb[index] == rgb) return;
    FrameRgb[index] = rgb;
    MarkFrameChanged();
}

void MarkFrameChanged()
{
    for (int y = 0; y < ScreenHeight; ++y) {
        ChangedLeft[y] = 0;
        ChangedRight[y] = ScreenWidth - 1;
    }
    FrameChanged = true;
}

void ForgetFrameChanges()
{
    for (int y = 0; y < ScreenHeight; ++y) {
        // 640 and -1 form an empty stretch that the first changed column replaces at both ends.
        ChangedLeft[y] = ScreenWidth;
        ChangedRight[y] = -1;
    }
    FrameChanged = false;
}

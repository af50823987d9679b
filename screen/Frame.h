#pragma once
// The screen's colour indices, and for each row the stretch that changed since the window
// last showed it, so that a present converts and sends only what changed.
#include <cstdint>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

extern std::uint8_t FramePixels[ScreenWidth * ScreenHeight];
// Changed columns ChangedLeft[y]..ChangedRight[y] of row y; Left > Right: the row is unchanged.
extern std::int16_t ChangedLeft[ScreenHeight];
extern std::int16_t ChangedRight[ScreenHeight];
extern bool FrameChanged;
// The colour registers expanded to 8-bit components, 0xRRGGBB, as the screen shows them.
extern std::uint32_t FrameRgb[256];

// Sets the pixel at an on-screen position; a pixel that gets a new value is remembered as changed.
inline void SetFramePixel(int x, int y, std::uint8_t colour)
{
    std::uint8_t& p = FramePixels[y * ScreenWidth + x];
    if (p == colour) return;
    p = colour;
    if (x < ChangedLeft[y]) ChangedLeft[y] = std::int16_t(x);
    if (x > ChangedRight[y]) ChangedRight[y] = std::int16_t(x);
    FrameChanged = true;
}

// Remembers columns left..right of row y as changed, for code that wrote FramePixels itself.
inline void MarkFrameStretch(int y, int left, int right)
{
    if (left < ChangedLeft[y]) ChangedLeft[y] = std::int16_t(left);
    if (right > ChangedRight[y]) ChangedRight[y] = std::int16_t(right);
    FrameChanged = true;
}

// Gives a register its colour; a new colour changes every pixel of that index.
void SetFrameColour(int index, std::uint32_t rgb);
// Every pixel counts as changed, as after a colour register took a new value.
void MarkFrameChanged();
// Nothing counts as changed, as right after a present.
void ForgetFrameChanges();

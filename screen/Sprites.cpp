// Sprites: pictures drawn at a screen position, skipping their transparent value, straight
// onto the screen or into the open batch.
#include "screen/Display.h"
#include "screen/Primitives.h"

// Gives 0 outside the screen, and also where Background.Pixels is too short to hold the position,
// so callers need not clip first.
int BackgroundAt(int x, int y)
{
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
    std::size_t index = std::size_t(y) * ScreenWidth + x;
    return index < Background.Pixels.size() ? Background.Pixels[index] : 0;
}

void DrawSprite(const TPicture& picture, int x, int y) { DrawSpriteIn(picture, x, y, picture.FirstColour); }

// The picture's colours are moved so that FirstColour lands on base: with FirstColour 16 and base
// 40, the value 19 is drawn as 43. The & 255 wraps a sum past 255 round to 0.
void DrawSpriteIn(const TPicture& picture, int x, int y, int base)
{
    if (PictureEmpty(picture)) return;
    if (Batching) {
        QueueSprite(picture, x, y, base);
        return;
    }
    const std::uint8_t* v = picture.Pixels.data();
    for (int r = 0; r < picture.Height; ++r)
        for (int c = 0; c < picture.Width; ++c, ++v)
            if (*v != picture.Transparent) PutPixel(x + c, y + r, (base + (*v - picture.FirstColour)) & 255);
}

void EraseSprite(const TPicture& picture, int x, int y)
{
    if (PictureEmpty(picture)) return;
    if (Batching) {
        QueueBackground(x, y, picture.Width, picture.Height);
        return;
    }
    // The whole rectangle is put back, the transparent places of the picture included.
    for (int r = 0; r < picture.Height; ++r)
        for (int c = 0; c < picture.Width; ++c) PutPixel(x + c, y + r, BackgroundAt(x + c, y + r));
}

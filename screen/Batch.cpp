// The pixel batch: entries go straight into a screen-sized map that keeps the largest colour
// of every position, with the rectangles of the sprites and a list of the single pixels
// touched, so that a flush writes each touched position once and costs nothing for the
// rest of the screen.
#include <algorithm>

#include "screen/Display.h"
#include "screen/Primitives.h"

bool Batching = false;

namespace {

// Entries queued in this batch, on the screen or not: the capacity counts them all.
int QueueCount = 0;
// Per screen position: whether this batch touched it, and the largest colour queued there
// (0 while untouched). Two byte maps rather than one wider one keep the loops vectorisable.
std::uint8_t Taken[ScreenWidth * ScreenHeight];
std::uint8_t Best[ScreenWidth * ScreenHeight];
// Single positions touched in this batch that no rectangle had touched before, each once.
std::int32_t Touched[ScreenWidth * ScreenHeight];
int TouchedCount = 0;
// Screen rectangles of the sprites and erases of this batch, all on the screen.
struct TRect {
    std::int16_t X, Y, Width, Height;
};
constexpr int RectCapacity = 4096; // further rectangles are queued pixel by pixel
TRect Rects[RectCapacity];
int RectCount = 0;

inline void Take(int index, std::uint8_t colour)
{
    if (!Taken[index]) {
        Taken[index] = 1;
        Touched[TouchedCount++] = index;
    }
    if (colour > Best[index]) Best[index] = colour;
}

void Clear(int index, int count)
{
    std::fill_n(Taken + index, count, std::uint8_t(0));
    std::fill_n(Best + index, count, std::uint8_t(0));
}

// Whether a rectangle can be taken whole: on the screen, within the capacity, and with
// room left to remember it.
bool TakesRect(int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && x + width <= ScreenWidth && y + height <= ScreenHeight &&
           QueueCount + width * height <= BatchCapacity && RectCount < RectCapacity;
}

// Draws the touched positions of a row stretch and clears them in the maps. Written without
// branches per pixel, so that the compiler can vectorise it.
void FlushStretch(int y, int x, int width, const std::uint8_t* background, std::size_t backgroundSize)
{
    const int start = y * ScreenWidth + x;
    std::uint8_t* taken = Taken + start;
    std::uint8_t* best = Best + start;
    std::uint8_t* frame = FramePixels + start;
    if (std::size_t(start + width) > backgroundSize) {
        // Past the end of the background (or none loaded): colour 0 stays 0.
        for (int c = 0; c < width; ++c) {
            if (!taken[c]) continue;
            const std::size_t index = std::size_t(start + c);
            SetFramePixel(x + c, y, best[c] == 0 && index < backgroundSize ? background[index] : best[c]);
        }
        Clear(start, width);
        return;
    }
    const std::uint8_t* floor = background + start;
    std::uint8_t differs = 0;
    for (int c = 0; c < width; ++c) {
        const std::uint8_t top = best[c], under = floor[c], old = frame[c];
        const std::uint8_t colour = top != 0 ? top : under;
        const std::uint8_t now = taken[c] ? colour : old;
        differs |= std::uint8_t(now ^ old);
        frame[c] = now;
        taken[c] = 0;
        best[c] = 0;
    }
    if (differs) MarkFrameStretch(y, x, x + width - 1);
}

} // namespace

void BeginBatch()
{
    Batching = true;
    for (int i = 0; i < TouchedCount; ++i) Clear(Touched[i], 1);
    for (int i = 0; i < RectCount; ++i)
        for (int r = 0; r < Rects[i].Height; ++r) Clear((Rects[i].Y + r) * ScreenWidth + Rects[i].X, Rects[i].Width);
    TouchedCount = 0;
    RectCount = 0;
    QueueCount = 0;
}

void QueuePixel(int x, int y, int colour)
{
    if (QueueCount >= BatchCapacity) return;
    ++QueueCount;
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
    Take(y * ScreenWidth + x, std::uint8_t(colour));
}

int QueuedPixelCount() { return QueueCount; }

void QueueSprite(const TPicture& picture, int x, int y, int base)
{
    const int width = picture.Width, height = picture.Height;
    const int delta = base - picture.FirstColour;
    const std::uint8_t* v = picture.Pixels.data();
    if (!TakesRect(x, y, width, height)) {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c, ++v)
                if (*v != picture.Transparent) QueuePixel(x + c, y + r, (*v + delta) & 255);
        return;
    }
    const int transparent = picture.Transparent;
    int queued = 0;
    for (int r = 0; r < height; ++r, v += width) {
        const int row = (y + r) * ScreenWidth + x;
        std::uint8_t* taken = Taken + row;
        std::uint8_t* best = Best + row;
        for (int c = 0; c < width; ++c) {
            const std::uint8_t opaque = v[c] != transparent;
            const std::uint8_t colour = opaque ? std::uint8_t(v[c] + delta) : 0;
            queued += opaque;
            taken[c] |= opaque;
            best[c] = colour > best[c] ? colour : best[c];
        }
    }
    Rects[RectCount++] = {std::int16_t(x), std::int16_t(y), std::int16_t(width), std::int16_t(height)};
    QueueCount += queued;
}

void QueueBackground(int x, int y, int width, int height)
{
    if (!TakesRect(x, y, width, height)) {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) QueuePixel(x + c, y + r, 0);
        return;
    }
    // Colour 0 is the smallest: the largest colour of every position stays as it is.
    for (int r = 0; r < height; ++r) std::fill_n(Taken + (y + r) * ScreenWidth + x, width, std::uint8_t(1));
    Rects[RectCount++] = {std::int16_t(x), std::int16_t(y), std::int16_t(width), std::int16_t(height)};
    QueueCount += width * height;
}

void FlushBatch()
{
    Batching = false;
    const std::uint8_t* background = Background.Pixels.data();
    const std::size_t backgroundSize = Background.Pixels.size();
    // Rectangles row by row; a position drawn once is cleared, so overlaps cost no second write.
    for (int i = 0; i < RectCount; ++i)
        for (int r = 0; r < Rects[i].Height; ++r)
            FlushStretch(Rects[i].Y + r, Rects[i].X, Rects[i].Width, background, backgroundSize);
    for (int i = 0; i < TouchedCount; ++i) {
        const int index = Touched[i];
        if (!Taken[index]) continue; // drawn with a rectangle
        int colour = Best[index];
        Clear(index, 1);
        if (colour == 0) colour = std::size_t(index) < backgroundSize ? background[index] : 0;
        SetFramePixel(index % ScreenWidth, index / ScreenWidth, std::uint8_t(colour));
    }
    TouchedCount = 0;
    RectCount = 0;
    QueueCount = 0;
}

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
// Per screen position: 0 when untouched in this batch, otherwise the largest colour + 1.
std::uint16_t Best[ScreenWidth * ScreenHeight];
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

inline void Take(int index, std::uint16_t value)
{
    std::uint16_t& best = Best[index];
    if (best == 0) Touched[TouchedCount++] = index;
    if (value > best) best = value;
}

// Whether a rectangle can be taken whole: on the screen, within the capacity, and with
// room left to remember it.
bool TakesRect(int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && x + width <= ScreenWidth && y + height <= ScreenHeight &&
           QueueCount + width * height <= BatchCapacity && RectCount < RectCapacity;
}

// Draws the touched positions of a row stretch and clears them in the map. Written without
// branches per pixel, so that the compiler can vectorise it.
void FlushStretch(int y, int x, int width, const std::uint8_t* background, std::size_t backgroundSize)
{
    const int start = y * ScreenWidth + x;
    if (std::size_t(start + width) > backgroundSize) {
        // Past the end of the background (or none loaded): colour 0 stays 0.
        for (int c = 0; c < width; ++c) {
            if (Best[start + c] == 0) continue;
            const int colour = Best[start + c] - 1;
            Best[start + c] = 0;
            SetFramePixel(x + c, y, std::uint8_t(colour == 0 && std::size_t(start + c) < backgroundSize
                                                      ? background[start + c] : colour));
        }
        return;
    }
    std::uint16_t* best = Best + start;
    std::uint8_t* frame = FramePixels + start;
    const std::uint8_t* floor = background + start;
    std::uint8_t differs = 0;
    for (int c = 0; c < width; ++c) {
        const std::uint16_t b = best[c];
        const std::uint8_t colour = b > 1 ? std::uint8_t(b - 1) : floor[c];
        const std::uint8_t now = b != 0 ? colour : frame[c];
        differs |= std::uint8_t(now ^ frame[c]);
        frame[c] = now;
        best[c] = 0;
    }
    if (differs) MarkFrameStretch(y, x, x + width - 1);
}

} // namespace

void BeginBatch()
{
    Batching = true;
    for (int i = 0; i < TouchedCount; ++i) Best[Touched[i]] = 0;
    for (int i = 0; i < RectCount; ++i)
        for (int r = 0; r < Rects[i].Height; ++r)
            std::fill_n(Best + (Rects[i].Y + r) * ScreenWidth + Rects[i].X, Rects[i].Width, std::uint16_t(0));
    TouchedCount = 0;
    RectCount = 0;
    QueueCount = 0;
}

void QueuePixel(int x, int y, int colour)
{
    if (QueueCount >= BatchCapacity) return;
    ++QueueCount;
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
    Take(y * ScreenWidth + x, std::uint16_t((colour & 255) + 1));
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
        std::uint16_t* best = Best + (y + r) * ScreenWidth + x;
        for (int c = 0; c < width; ++c) {
            const bool opaque = v[c] != transparent;
            const std::uint16_t value = opaque ? std::uint16_t(((v[c] + delta) & 255) + 1) : 0;
            queued += opaque;
            best[c] = value > best[c] ? value : best[c];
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
    // Colour 0 is the smallest: it only takes positions nothing else has taken.
    for (int r = 0; r < height; ++r) {
        std::uint16_t* best = Best + (y + r) * ScreenWidth + x;
        for (int c = 0; c < width; ++c) best[c] = best[c] ? best[c] : std::uint16_t(1);
    }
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
        if (Best[index] == 0) continue; // drawn with a rectangle
        int colour = Best[index] - 1;
        Best[index] = 0;
        if (colour == 0) colour = std::size_t(index) < backgroundSize ? background[index] : 0;
        SetFramePixel(index % ScreenWidth, index / ScreenWidth, std::uint8_t(colour));
    }
    TouchedCount = 0;
    RectCount = 0;
    QueueCount = 0;
}

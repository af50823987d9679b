// The pixel batch: entries go straight into a screen-sized map that keeps the largest colour
// of every position, with a list of the positions touched, so that a flush writes each of
// them once and costs nothing for the rest of the screen.
#include "screen/Display.h"
#include "screen/Primitives.h"

bool Batching = false;

namespace {

// Entries queued in this batch, on the screen or not: the capacity counts them all.
int QueueCount = 0;
// Per screen position: 0 when untouched in this batch, otherwise the largest colour + 1.
std::uint16_t Best[ScreenWidth * ScreenHeight];
// The positions touched in this batch, each once.
std::int32_t Touched[ScreenWidth * ScreenHeight];
int TouchedCount = 0;

inline void Take(int index, std::uint16_t value)
{
    std::uint16_t& best = Best[index];
    if (best == 0) Touched[TouchedCount++] = index;
    if (value > best) best = value;
}

bool OnScreen(int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && x + width <= ScreenWidth && y + height <= ScreenHeight;
}

} // namespace

void BeginBatch()
{
    Batching = true;
    for (int i = 0; i < TouchedCount; ++i) Best[Touched[i]] = 0;
    TouchedCount = 0;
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
    if (!OnScreen(x, y, width, height) || QueueCount + width * height > BatchCapacity) {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c, ++v)
                if (*v != picture.Transparent) QueuePixel(x + c, y + r, (*v + delta) & 255);
        return;
    }
    const int transparent = picture.Transparent;
    int queued = 0;
    for (int r = 0; r < height; ++r) {
        const int row = (y + r) * ScreenWidth + x;
        for (int c = 0; c < width; ++c, ++v) {
            if (*v == transparent) continue;
            ++queued;
            Take(row + c, std::uint16_t(((*v + delta) & 255) + 1));
        }
    }
    QueueCount += queued;
}

void QueueBackground(int x, int y, int width, int height)
{
    if (!OnScreen(x, y, width, height) || QueueCount + width * height > BatchCapacity) {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) QueuePixel(x + c, y + r, 0);
        return;
    }
    // Colour 0 is the smallest: it only takes positions nothing else has taken.
    for (int r = 0; r < height; ++r) {
        const int row = (y + r) * ScreenWidth + x;
        for (int c = 0; c < width; ++c)
            if (Best[row + c] == 0) {
                Best[row + c] = 1;
                Touched[TouchedCount++] = row + c;
            }
    }
    QueueCount += width * height;
}

void FlushBatch()
{
    Batching = false;
    const std::uint8_t* background = Background.Pixels.data();
    const std::size_t backgroundSize = Background.Pixels.size();
    for (int i = 0; i < TouchedCount; ++i) {
        const int index = Touched[i];
        int colour = Best[index] - 1;
        Best[index] = 0;
        if (colour == 0) colour = std::size_t(index) < backgroundSize ? background[index] : 0;
        SetFramePixel(index % ScreenWidth, index / ScreenWidth, std::uint8_t(colour));
    }
    TouchedCount = 0;
    QueueCount = 0;
}

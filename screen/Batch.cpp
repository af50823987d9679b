// The pixel batch: a preallocated queue and a screen-sized map that keeps the largest
// colour of every position, so a flush is linear in the number of entries.
#include "screen/Display.h"
#include "screen/Primitives.h"

bool Batching = false;

namespace {

struct TQueuedPixel {
    std::int16_t X;
    std::int16_t Y;
    std::uint8_t Colour;
};

TQueuedPixel Queue[BatchCapacity];
int QueueCount = 0;

// Per screen position: 0 when untouched in this flush, otherwise the largest colour + 1.
std::uint16_t Best[ScreenWidth * ScreenHeight];
// The positions touched in this flush, each once.
std::int32_t Touched[ScreenWidth * ScreenHeight];

} // namespace

void BeginBatch()
{
    Batching = true;
    QueueCount = 0;
}

void QueuePixel(int x, int y, int colour)
{
    if (QueueCount >= BatchCapacity) return;
    // Coordinates beyond 16 bits are off the screen; keep them off it.
    auto clip = [](int v) { return std::int16_t(v < -1 || v > 32767 ? -1 : v); };
    Queue[QueueCount++] = {clip(x), clip(y), std::uint8_t(colour)};
}

int QueuedPixelCount() { return QueueCount; }

void FlushBatch()
{
    Batching = false;
    int touched = 0;
    for (int i = 0; i < QueueCount; ++i) {
        const TQueuedPixel& p = Queue[i];
        if (p.X < 0 || p.X >= ScreenWidth || p.Y < 0 || p.Y >= ScreenHeight) continue;
        int index = p.Y * ScreenWidth + p.X;
        std::uint16_t value = std::uint16_t(p.Colour + 1);
        if (Best[index] == 0) Touched[touched++] = index;
        if (value > Best[index]) Best[index] = value;
    }
    for (int i = 0; i < touched; ++i) {
        int index = Touched[i];
        int x = index % ScreenWidth, y = index / ScreenWidth;
        int colour = Best[index] - 1;
        Best[index] = 0;
        PutPixel(x, y, colour == 0 ? BackgroundAt(x, y) : colour);
    }
    QueueCount = 0;
}

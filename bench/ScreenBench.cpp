// screen_bench: run with DISPLAY set (an X server with room for 2560x1920) for the window
// presents at scale 1, 2 and 4; without a display those benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Present.h"
#include "screen/Primitives.h"
#include "screen/Window.h"
#include "tests/common/PcxBytes.h"

namespace {

void EnsureScreen()
{
    if (!ScreenIsOpen()) {
        UseStandardInputKeys(false);
        OpenScreen();
    }
}

// A full batch: 300,000 entries at random places, a quarter of them erases (colour 0)
// over a full-screen background.
void FlushBatchFull(benchmark::State& state)
{
    EnsureScreen();
    if (Background.Pixels.empty()) {
        Background.Width = 640;
        Background.Height = 480;
        Background.FirstColour = 201;
        Background.Pixels.assign(640 * 480, 210);
    }
    std::mt19937 random(1);
    struct Entry {
        int X, Y, Colour;
    };
    std::vector<Entry> entries(BatchCapacity);
    for (Entry& e : entries) e = {int(random() % 660) - 10, int(random() % 500) - 10, random() % 4 == 0 ? 0 : int(random() % 256)};
    for (auto _ : state) {
        state.PauseTiming();
        BeginBatch();
        for (const Entry& e : entries) QueuePixel(e.X, e.Y, e.Colour);
        state.ResumeTiming();
        FlushBatch();
    }
    state.SetItemsProcessed(state.iterations() * BatchCapacity);
}
BENCHMARK(FlushBatchFull)->Unit(benchmark::kMillisecond);

// Queueing the same 300,000 entries, without the flush.
void QueueBatchFull(benchmark::State& state)
{
    EnsureScreen();
    for (auto _ : state) {
        BeginBatch();
        for (int i = 0; i < BatchCapacity; ++i) QueuePixel(i % 640, (i / 640) % 480, i & 255);
        benchmark::DoNotOptimize(QueuedPixelCount());
        Batching = false;
    }
}
BENCHMARK(QueueBatchFull)->Unit(benchmark::kMillisecond);

// The window at the scale of the benchmark's argument; false (and the benchmark skipped)
// when no display is reachable.
bool WindowAtScale(benchmark::State& state)
{
    EnsureScreen();
    if (!ScreenIsWindow()) {
        state.SkipWithError("no display reachable: nothing to present");
        return false;
    }
    const int scale = int(state.range(0));
    ResizeWindow(ScreenWidth * scale, ScreenHeight * scale);
    int width = 0, height = 0;
    WindowSize(width, height);
    if (width != ScreenWidth * scale || height != ScreenHeight * scale) {
        state.SkipWithError("the X server has no room for this scale");
        return false;
    }
    return true;
}

// The whole screen, converted and sent.
void PresentFullScreen(benchmark::State& state)
{
    if (!WindowAtScale(state)) return;
    for (int i = 0; i < 640 * 480; ++i) PutPixel(i % 640, i / 640, i & 255);
    for (auto _ : state) PresentScreen();
}
BENCHMARK(PresentFullScreen)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// What a turn changes: sixteen cells across the board and a score in a corner.
void PresentTurn(benchmark::State& state)
{
    if (!WindowAtScale(state)) return;
    PresentScreen();
    int colour = 0;
    for (auto _ : state) {
        ++colour;
        for (int cell = 0; cell < 16; ++cell) {
            const int left = 56 + 16 * ((cell * 7) % 33), top = 24 + 16 * ((cell * 5) % 27);
            for (int y = top; y < top + 16; ++y)
                for (int x = left; x < left + 16; ++x) PutPixel(x, y, colour & 255);
        }
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 60; ++x) PutPixel(x, y, colour & 255);
        PresentNow();
    }
}
BENCHMARK(PresentTurn)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A 640x480 picture coded the way picture files are: runs of 1..20 pixels.
std::vector<std::uint8_t> FullScreenPcx()
{
    std::mt19937 random(2);
    std::vector<std::uint8_t> values;
    while (values.size() < 640 * 480) values.resize(values.size() + 1 + random() % 20, std::uint8_t(random() % 49));
    values.resize(640 * 480);
    return PcxBytes(640, 480, 640, PcxRuns(values), 12, [](int) { return std::array<int, 3>{100, 100, 100}; });
}

void DecodePcxFullScreen(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = FullScreenPcx();
    TPicture picture;
    for (auto _ : state) {
        DecodePicture(file, 49, 201, picture, -1, false);
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(file.size()));
}
BENCHMARK(DecodePcxFullScreen)->Unit(benchmark::kMicrosecond);

} // namespace

// screen_bench: run with DISPLAY set for the window present; without a display that
// benchmark is skipped.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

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

void PresentFullScreen(benchmark::State& state)
{
    EnsureScreen();
    if (!ScreenIsWindow()) {
        state.SkipWithError("no display reachable: nothing to present");
        return;
    }
    for (int i = 0; i < 640 * 480; ++i) PutPixel(i % 640, i / 640, i & 255);
    for (auto _ : state) PresentScreen();
}
BENCHMARK(PresentFullScreen)->Unit(benchmark::kMicrosecond);

// A 640x480 picture coded the way picture files are: runs of 1..20 pixels.
std::vector<std::uint8_t> FullScreenPcx()
{
    std::vector<std::uint8_t> b(128, 0);
    b[0] = 10;
    b[3] = 8;
    b[8] = 639 & 255;
    b[9] = 639 >> 8;
    b[10] = 479 & 255;
    b[11] = 479 >> 8;
    b[65] = 1;
    b[66] = 640 & 255;
    b[67] = 640 >> 8;
    std::mt19937 random(2);
    for (int left = 640 * 480; left > 0;) {
        int run = 1 + int(random() % 20);
        if (run > left) run = left;
        b.push_back(std::uint8_t(0xC0 | run));
        b.push_back(std::uint8_t(random() % 49));
        left -= run;
    }
    b.push_back(12);
    b.resize(b.size() + 768, 100);
    return b;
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

// Cost of the control calls against a private server: each opens its own
// connection, so a fade of 16 volume steps costs 16 of them.
#include "sound/Sound.h"
#include "tests/sound/PulseServer.h"
#include "tests/sound/TestAudio.h"

#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>

namespace {

// Shared by the benchmarks, which take no arguments of their own; main fills them in before any
// benchmark runs.
TPulseServer server;
std::string music;
std::string sample;
int handle = -1;

void BM_VolumeNow(benchmark::State& state)
{
    int v = 0;
    // The left volume runs through 0 to 255 and round again, so successive calls ask for different
    // volumes.
    for (auto _ : state) MP3VolumeNow(handle, v++ & 255, 128);
}
BENCHMARK(BM_VolumeNow)->Unit(benchmark::kMillisecond);

void BM_IsPlaying(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(MP3IsPlaying(handle));
}
BENCHMARK(BM_IsPlaying)->Unit(benchmark::kMillisecond);

void BM_WavLoadOneSecond(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(WAVLoad(sample.c_str(), 1.0));
}
BENCHMARK(BM_WavLoadOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!TPulseServer::Installed() || !server.Start()) {
        std::fprintf(stderr, "no sound server: %s\n", server.Problem().c_str());
        return 1;
    }
    // Both files live in the server's folder, so server.Stop() removes them with it.
    music = server.Folder() + "/tone.mp3";
    sample = server.Folder() + "/tone.wav";
    TWavSpec wav;
    wav.Rate = 44100;
    // At 4 bytes a frame this is 44100 frames, one second at the rate above.
    wav.DataBytes = 44100 * 4;
    if (!MakeMp3(music, 1.0) || WriteWav(sample, wav) < 0) return 1;
    MP3Init();
    // Looped, as one second of music would end while the calls are being measured.
    handle = MP3PlayLoop(music.c_str(), 127, 127, 0);
    MP3IsPlaying(handle);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    MP3Stop(handle);
    server.Stop();
    return 0;
}

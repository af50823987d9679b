// replay_bench FILE: seeking in a recorded series, headless, as the viewer seeks on a key:
// to any game and turn from anywhere else (a game not seen yet: drawn from its start), and
// back and forth within a game already played through (from its keyframes). The counter
// worst_ms is the slowest single seek. scripts/proof/bench.sh runs it on a seeded series.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "replay/Cursor.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

TReplay Replay;

// Positions spread over the series without a pattern the keyframes could favour.
void Seeks(benchmark::State& state, TReplayCursor& cursor, bool sameGame)
{
    double worst = 0;
    long i = 0;
    for (auto _ : state) {
        ++i;
        const int g = sameGame ? cursor.Game() : int((i * 37) % cursor.Games());
        const int t = int((i * 211) % (cursor.Turns(g) + 1));
        const auto start = std::chrono::steady_clock::now();
        cursor.Seek(g, t);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: replay_bench FILE\n");
        return 2;
    }
    std::string problem;
    if (ReadReplayFile(argv[1], Replay, problem) == TReplayRead::Bad || Replay.Games.empty()) {
        std::fprintf(stderr, "replay_bench: %s\n", problem.c_str());
        return 2;
    }
    setenv("ARENA_DISPLAY", "headless", 1);
    std::filesystem::current_path(ARENA_GAME_FILES);
    StartGraphics();
    LoadResources();
    static TReplayCursor cursor(Replay);
    benchmark::RegisterBenchmark("SeekAnyGameAndTurn", [](benchmark::State& s) { Seeks(s, cursor, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SeekWithinPlayedGame", [](benchmark::State& s) {
        cursor.Seek(0, 0);
        cursor.Seek(0, cursor.Turns(0)); // played through once: every keyframe is there
        Seeks(s, cursor, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// game_bench: whole games of the real bots and rules on the headless screen and the virtual
// clock, played by the series runner with the hooks arena draws every game with. One series
// of five games per run (a fixed count, so instruction counts under callgrind compare from
// run to run); the counter "turn" is the time of one turn.
// Runs in a fresh folder below the system's temporary folder that links the game files
// (ARENA_GAME_DIR, default: the build's game folder), so the log entries stay out of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bots/Modules.h"
#include "engine/ResultLog.h"
#include "engine/SeriesRunner.h"
#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "show/TurnLoop.h"

namespace {

namespace fs = std::filesystem;

constexpr int GamesPerRun = 5;

void SetUpShow()
{
    const char* game = std::getenv("ARENA_GAME_DIR");
    const fs::path source = game != nullptr ? fs::path(game) : fs::path(ARENA_GAME_FILES);
    const fs::path folder = fs::temp_directory_path() / ("game-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* sub : {"pcx", "music"})
        if (!fs::exists(folder / sub)) fs::create_directory_symlink(fs::absolute(source / sub), folder / sub);
    fs::current_path(folder);

    setenv("ARENA_DISPLAY", "headless", 1);
    setenv("ARENA_CLOCK", "virtual", 1);
    UseStandardInputKeys(false);
    InitModules();
    StartGraphics();
    LoadResources();
}

// The guard takes its magic once per process: one series, so one iteration, per run.
void PlayWholeGames(benchmark::State& state)
{
    SetUpShow();
    for (auto _ : state) {
        TGamesOnScreen onScreen;
        PlaySeededSeries(TSeriesPlan{2002, GamesPerRun, LogFileName}, onScreen); // the same mazes and draws in every run
    }
    state.counters["turn"] = benchmark::Counter(double(state.iterations()) * GamesPerRun * TurnsPerGame,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlayWholeGames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

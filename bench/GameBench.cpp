// game_bench: whole games of the real bots and rules on the headless screen and the virtual
// clock, as the series plays them. Five games per run (a fixed count, so instruction counts
// under callgrind compare from run to run); the counter "turn" is the time of one turn.
// Runs in a fresh folder below the system's temporary folder that links the game files
// (ARENA_GAME_DIR, default: the build's game folder), so the log entries stay out of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Magic.h"
#include "engine/Modules.h"
#include "engine/ResultLog.h"
#include "engine/TurnLoop.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/Types.h"
#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

namespace fs = std::filesystem;

constexpr int TurnsPerGame = 500;
constexpr int GamesPerRun = 5;

std::string Magic;

void SetUpSeries()
{
    if (!Magic.empty()) return;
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
    SeedRandom(2002); // the same mazes and draws in every run
    Magic = MakeMagic();
    if (!SetMagic(Magic) || !Unlock(Magic)) std::abort();
    GameData->Count = 0;
    CommitPlayers(Magic);
    StartGraphics();
    OpenLog(*GameData);
    LoadResources();
}

void PlayWholeGames(benchmark::State& state)
{
    SetUpSeries();
    int g = 0;
    std::int16_t turnDelay = 0;
    for (auto _ : state) PlayGame(++g, Magic, turnDelay);
    state.counters["turn"] =
        benchmark::Counter(double(state.iterations()) * TurnsPerGame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlayWholeGames)->Iterations(GamesPerRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// What the sandbox costs a seat program: starting the C example until its name arrives and
// ending it, and one move (a "move" line out, the answer back), each with and without the
// sandbox, side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "outside/OutsidePlayer.h"
#include "outside/Process.h"

namespace {

namespace fs = std::filesystem;

const std::string Program = ARENA_BUILD_DIR "/examples/beanpicker";

TSeatPlace Place(bool sandboxed)
{
    const fs::path folder = fs::temp_directory_path() / ("seat-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return TSeatPlace{sandboxed, folder.string(), "", ""};
}

void StartAndEnd(benchmark::State& state)
{
    const TSeatPlace place = Place(state.range(0) == 1);
    for (auto _ : state) {
        std::string error;
        auto link = StartProgram(1, Program, TProcessLimits{}, place, error);
        if (!link) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::string name;
        link->ReadLine(name, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        link->Close();
    }
}
BENCHMARK(StartAndEnd)->ArgName("sandboxed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Move(benchmark::State& state)
{
    std::string error;
    auto link = StartProgram(1, Program, TProcessLimits{}, Place(state.range(0) == 1), error);
    if (!link) {
        state.SkipWithError(error.c_str());
        return;
    }
    TOutsidePlayer player(std::move(link), TAnswerLimits{60000, 60000, 600000}, "C");
    player.InitGame(1);
    TView view{};
    view.X = 10;
    view.Y = 10;
    for (auto _ : state) {
        std::int16_t move = 0;
        player.MakeMove(view, move);
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(Move)->ArgName("sandboxed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

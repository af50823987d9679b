#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/AppendFile.h"
#include "engine/Driver.h"
#include "engine/HookList.h"
#include "engine/Modules.h"
#include "engine/NamedSeats.h"
#include "engine/Seed.h"
#include "outside/Seats.h"
#include "outside/StandardDescriptors.h"
#include "replay/Recorder.h"

namespace {

// The programs learn the seed in every "init" line, and get "end" once the last game's
// results are written, before the show's end.
class TOutsideHooks : public TSeriesHooks {
public:
    void SeriesSeeded(std::uint64_t seed) override { TellOutsideSeed(seed); }
    void SeriesEnded(TGameData&) override { FinishOutsidePrograms(); }
};

} // namespace

int main()
{
    OpenStandardDescriptors();
    IgnoreFileSizeSignal();
    // A bad seed is refused before anything is printed or started.
    std::uint64_t seed = 0;
    bool given = false;
    if (const char* text = std::getenv("ARENA_SEED")) {
        const auto parsed = ParseSeed(text);
        if (!parsed) {
            std::fprintf(stderr, "arena: ARENA_SEED must be a decimal number from 0 to 18446744073709551615, not \"%s\"\n", text);
            return 2;
        }
        seed = *parsed;
        given = true;
    }
    // Seats played by outside programs (ARENA_SEAT_1 .. ARENA_SEAT_4): without any, nothing
    // below differs from a run with the registered bots alone.
    // A setting "@NAME" names a compiled bot (bots/NAME/) instead of a program.
    TOutsideConfig outside;
    TNamedSeats named;
    std::string problem;
    if (!ReadOutsideEnvironment(outside, problem) || !TakeNamedSeats(outside, named, problem)) {
        std::fprintf(stderr, "arena: %s\n", problem.c_str());
        return 2;
    }
    std::string note;
    if (!CheckSandbox(outside, "ARENA_SANDBOX=off", problem, note)) {
        std::fprintf(stderr, "arena: %s\n", problem.c_str());
        return 2;
    }
    if (!note.empty()) std::fprintf(stderr, "arena: %s\n", note.c_str());
    if (outside.Any() && !outside.Sandboxed)
        std::fprintf(stderr, "arena: ARENA_SANDBOX=off: the seat programs run without a sandbox, with every right of this user\n");
    // ARENA_REPLAY: the series is recorded into this file, game by game. A file that cannot
    // be created is refused before anything starts.
    std::unique_ptr<TReplayRecorder> recorder;
    if (const char* path = std::getenv("ARENA_REPLAY"); path && *path) {
        std::FILE* f = std::fopen(path, "wb");
        if (!f) {
            std::fprintf(stderr, "arena: cannot create the replay file \"%s\": %s\n", path, std::strerror(errno));
            return 2;
        }
        std::fclose(f);
        recorder = std::make_unique<TReplayRecorder>(path);
        recorder->SetLateSource([](int seat) {
            const TOutsidePlayer* player = seat <= ContestantSeats ? OutsideSeat(seat) : nullptr;
            return player != nullptr && player->LastMoveLate();
        });
    }
    InitModules();
    if (named.Any() && !SeatNamedBots(named, problem)) {
        std::fprintf(stderr, "arena: %s\n", problem.c_str());
        return 2;
    }
    if (outside.Any() && !SeatOutsidePrograms(outside, problem)) {
        std::fprintf(stderr, "arena: %s\n", problem.c_str());
        return 2;
    }
    THookList hooks;
    if (recorder) hooks.Add(*recorder);
    TOutsideHooks programs;
    if (outside.Any()) hooks.Add(programs);
    const int status = RunDriver(given ? std::optional<std::uint64_t>(seed) : std::nullopt, &hooks);
    if (outside.Any()) std::fprintf(stderr, "arena: %s\n", OutsideReport().c_str());
    return status;
}

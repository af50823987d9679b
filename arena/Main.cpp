#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bots/Modules.h"
#include "bots/NamedSeats.h"
#include "system/Files.h"
#include "engine/HookList.h"
#include "engine/Seed.h"
#include "front/ExitStatus.h"
#include "outside/Seats.h"
#include "front/CommandLine.h"
#include "front/Error.h"
#include "outside/StandardDescriptors.h"
#include "replay/Recorder.h"
#include "show/Driver.h"
#include "system/FaultNote.h"

namespace {

// The programs learn the seed in every "init" line, and get "end" once the last game's
// results are written, before the show's end.
class TOutsideHooks : public TSeriesHooks {
public:
    void SeriesSeeded(std::uint64_t seed) override { TellOutsideSeed(seed); }
    void SeriesEnded(TGameData&) override { FinishOutsidePrograms(); }
};

constexpr const char* Program = "arena";

// arena takes no options: its settings are environment variables, listed in --help.
const char* const About =
    "Plays one series of 74 games in the folder it is started in: it reads pcx/ and music/ there\n"
    "and appends the scores to turnex.log. Its settings come from the environment:\n"
    "  ARENA_SEED=N             the series' seed (default: the clock)\n"
    "  ARENA_DISPLAY=headless   no window; ARENA_CLOCK=virtual plays without waiting\n"
    "  ARENA_SEAT_1..4=COMMAND  a seat played by an outside program (@NAME: the bot of bots/NAME/)\n"
    "  ARENA_MOVE_MS, ARENA_START_MS, ARENA_HANG_MS, ARENA_END_MS, ARENA_SANDBOX=off\n"
    "  ARENA_SEAT_ENV, ARENA_SEAT_MEMORY_MB, ARENA_SEAT_CPU_S, ARENA_SEAT_PROCESSES,\n"
    "  ARENA_SEAT_DISK_MB, ARENA_SEAT_FILES   what the seat programs get, and their limits\n"
    "  ARENA_REPLAY=FILE        record the series for arena-replay\n"
    "  ARENA_SCREENSHOTS=DIR    a picture of every game's end\n"
    "Keys during a game: 0 no pause, 1..9 and - = slower, Q ends the game. See docs/running.md.\n";

TCommandLine CommandLine()
{
    TCommandLine line(Program, "", About);
    line.UsageNote("no arguments: its settings come from the environment; arena --help lists them");
    return line;
}

int Refuse(const std::string& problem) { return Report(Program, TError{problem, ExitRefused}); }

} // namespace

int main(int argc, char** argv)
{
    // Arguments are refused before anything starts: the show must not begin on a typo.
    TCommandLine line = CommandLine();
    if (const auto refused = line.Parse(std::vector<std::string>(argv + 1, argv + argc)))
        return Report(Program, *refused);
    if (line.HelpAsked()) {
        fmt::print("{}", line.HelpText());
        return ExitDone;
    }
    OpenStandardDescriptors();
    IgnoreFileSizeSignal();
    // A bad seed is refused before anything is printed or started.
    std::uint64_t seed = 0;
    bool given = false;
    if (const char* text = std::getenv("ARENA_SEED")) {
        const auto parsed = ParseSeed(text);
        if (!parsed)
            return Refuse(fmt::format("ARENA_SEED must be a decimal number from 0 to 18446744073709551615, not \"{}\"", text));
        seed = *parsed;
        given = true;
    }
    // Seats played by outside programs (ARENA_SEAT_1 .. ARENA_SEAT_4): without any, nothing
    // below differs from a run with the registered bots alone.
    // A setting "@NAME" names a compiled bot (bots/NAME/) instead of a program.
    TOutsideConfig outside;
    TNamedSeats named;
    std::string problem;
    if (!ReadOutsideEnvironment(outside, problem) || !TakeNamedSeats(outside.Command, named, problem)) return Refuse(problem);
    std::string note;
    if (!CheckSandbox(outside, "ARENA_SANDBOX=off", problem, note)) return Refuse(problem);
    if (!note.empty()) fmt::print(stderr, "arena: {}\n", note);
    if (outside.Any() && !outside.Sandboxed)
        fmt::print(stderr, "arena: ARENA_SANDBOX=off: the seat programs run without a sandbox, with every right of this user\n");
    // ARENA_REPLAY: the series is recorded into this file, turn by turn. A file that cannot
    // be created is refused before anything starts.
    std::unique_ptr<TReplayRecorder> recorder;
    if (const char* path = std::getenv("ARENA_REPLAY"); path && *path) {
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return Refuse(fmt::format("cannot create the replay file \"{}\": {}", path, std::strerror(errno)));
        std::fclose(f);
        recorder = std::make_unique<TReplayRecorder>(path);
    }
    InitModules();
    if (named.Any() && !SeatNamedBots(named, problem)) return Refuse(problem);
    if (outside.Any() && !SeatOutsidePrograms(outside, problem)) return Refuse(problem);
    // A program's faults are reported as a program's, not as a crash of the show's bot.
    for (int seat = 1; seat <= ContestantSeats; ++seat)
        if (!outside.Command[seat].empty()) QuietSeat(seat);
    THookList hooks;
    if (recorder) hooks.Add(*recorder);
    TOutsideHooks programs;
    if (outside.Any()) hooks.Add(programs);
    const int status = RunDriver(given ? std::optional<std::uint64_t>(seed) : std::nullopt, &hooks);
    if (outside.Any()) fmt::print(stderr, "arena: {}\n", OutsideReport());
    return status;
}

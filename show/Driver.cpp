/*
 * Runs the whole show from seed to closing pictures. It settles the seed, joins the caller's
 * hooks, the screen's and the fault note in one list, and lets PlaySeededSeries drive them. An
 * exception skips the ending and goes on to the caller after its note is written.
 */
#include "show/Driver.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/HookList.h"
#include "engine/ResultLog.h"
#include "engine/Seed.h"
#include "engine/SeriesRunner.h"
#include "player/Types.h"
#include "system/FaultNote.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "show/BotFaultNote.h"
#include "show/Show.h"
#include "show/TurnLoop.h"

namespace {

// A string_view need not end in a null character, so its length is passed.
void WriteLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// The show around the series (the players named, sound and screen, the intro) and every
// game on screen.
class TShowHooks : public TGamesOnScreen {
public:
    // The names are flushed before graphics start. Sound is set up here because the intro in
    // GamesStarting already plays music.
    void SeriesStarting(TGameData& game) override
    {
        WriteLine("Registered players:");
        for (int i = 1; i <= game.Count; ++i) WriteLine("  " + game.Player[i].Name.Str());
        std::fflush(stdout);
        SoundSetUp();
        StartGraphics();
    }
    void GamesStarting(TGameData&) override
    {
        Intro();
        LoadResources();
    }
};

} // namespace

int RunDriver(std::optional<std::uint64_t> seed, TSeriesHooks* before)
{
    WriteLine("Turnex 2002 (1): Grimbolt");
    std::fflush(stdout);
    if (!seed) {
        // Printed before play starts, so even a series that breaks off can be repeated.
        seed = SeedFromClock();
        std::fprintf(stderr, "arena: seed %llu (ARENA_SEED=%llu plays this series again)\n",
                     static_cast<unsigned long long>(*seed), static_cast<unsigned long long>(*seed));
    }
    TShowHooks show;
    THookList hooks;
    if (before) hooks.Add(*before);
    hooks.Add(show);
    TBotFaultNote faults;
    // Added last, so its handlers are installed after the show has taken the terminal.
    hooks.Add(faults);
    try {
        PlaySeededSeries(TSeriesPlan{*seed, GamesPerSeries, LogFileName}, hooks);
    } catch (const std::exception& e) {
        // Out of a bot's code: named here, then the program ends as an uncaught one does.
        WriteFaultNote(ThrownEnding(&e));
        throw;
    } catch (...) {
        // What was thrown is no std::exception, so there is no text to pass on.
        WriteFaultNote(ThrownEnding(nullptr));
        throw;
    }
    // Needs the screen, so graphics close only afterwards.
    Outro();
    CloseGraphics();
    return 0;
}

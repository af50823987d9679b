/*
 * Runs a whole series from the title line to the closing of the graphics. RunDriver settles the
 * seed and passes a hook list to PlaySeededSeries, which plays the games; TShowHooks answers the
 * hooks by calling the sound, screen and screenshot functions. The outro follows once the series
 * has returned.
 */
#include "engine/Driver.h"

#include <cstdio>
#include <string>

#include "engine/HookList.h"
#include "engine/Keys.h"
#include "engine/ResultLog.h"
#include "engine/Screenshots.h"
#include "engine/Seed.h"
#include "engine/SeriesRunner.h"
#include "engine/Show.h"
#include "engine/TurnLoop.h"
#include "player/Types.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

void WriteLine(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// The series on screen with the show around it.
class TShowHooks : public TSeriesHooks {
public:
    void SeriesStarting(TGameData& game) override
    {
        WriteLine("Registered players:");
        for (int i = 1; i <= game.Count; ++i) WriteLine("  " + game.Player[i].Name.Str());
        // Pushes the player list out before the graphics start.
        std::fflush(stdout);
        SoundSetUp();
        StartGraphics();
    }
    void GamesStarting(TGameData&) override
    {
        Intro();
        LoadResources();
    }
    void GameStarted(TGameData& game, int g) override { ShowGameStart(game, g); }
    bool TurnPlayed(TGameData& game, int, int, const TTurnFlags& flags) override
    {
        return ShowTurn(game, flags, turnDelay_);
    }
    void GameEnded(TGameData&, int g) override { SaveShowScreenshot(GameScreenshotName(g)); }

private:
    std::int16_t turnDelay_ = DefaultTurnDelay;
};

} // namespace

int RunDriver(std::optional<std::uint64_t> seed, TSeriesHooks* recorder)
{
    WriteLine("Turnex 2002 (1): Grimbolt");
    std::fflush(stdout);
    if (!seed) {
        seed = SeedFromClock();
        // Goes to standard error, apart from the program's regular text, so a clock-seeded series
        // can be repeated.
        std::fprintf(stderr, "arena: seed %llu (ARENA_SEED=%llu plays this series again)\n",
                     static_cast<unsigned long long>(*seed), static_cast<unsigned long long>(*seed));
    }
    TShowHooks show;
    THookList hooks;
    // Added before the show to keep its place ahead of the screen.
    if (recorder) hooks.Add(*recorder);
    hooks.Add(show);
    PlaySeededSeries(TSeriesPlan{*seed, GamesPerSeries, LogFileName}, hooks);
    // Needs the graphics still open, so CloseGraphics comes last.
    Outro();
    CloseGraphics();
    return 0;
}

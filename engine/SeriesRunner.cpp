/*
 * Plays a series from its seed to the final results, calling the hooks between the steps. The
 * order matters: the generator is seeded before MakeMagic draws from it, and the games draw after
 * that.
 */
#include "engine/SeriesRunner.h"

#include "engine/Game.h"
#include "engine/Magic.h"
#include "engine/PlayPoint.h"
#include "engine/ResultLog.h"
#include "engine/Seed.h"
#include "player/Guard.h"
#include "player/Types.h"

void PlaySeededSeries(const TSeriesPlan& plan, TSeriesHooks& hooks)
{
    hooks.SeriesSeeded(plan.Seed);
    SeedSeries(plan.Seed);
    const std::string magic = MakeMagic(); // never printed nor stored anywhere else
    if (!SetMagic(magic)) Fatal("Somebody has changed my magic!");
    if (!Unlock(magic)) Fatal("Validate failed!");
    GameData->Count = 0;
    hooks.SeatPlayers();
    CommitPlayers(magic);

    TGameData& game = *GameData; // the engine's own copy of the pointer for the whole series
    hooks.SeriesStarting(game);
    const bool log = !plan.LogPath.empty();
    if (log) OpenLog(game, plan.LogPath);
    hooks.GamesStarting(game);

    for (int g = 1; g <= plan.Games; ++g) {
        PlayPoint.Game.store(g, std::memory_order_relaxed);
        // Back to 0 before PrepareGame, because placing the seats already calls bots through Born,
        // before any turn.
        PlayPoint.Turn.store(0, std::memory_order_relaxed);
        PrepareGame(game, magic);
        hooks.GameStarted(game, g);
        for (int turn = 1; turn <= TurnsPerGame; ++turn) {
            PlayPoint.Turn.store(turn, std::memory_order_relaxed);
            TTurnFlags flags{};
            PlayTurn(game, flags, magic);
            // This leaves only the current game, which still gets its GameEnded call and log entry
            // before the next one starts.
            if (!hooks.TurnPlayed(game, g, turn, flags)) break;
        }
        hooks.GameEnded(game, g);
        if (log) WriteGameEntry(game, g, plan.LogPath);
    }
    if (log) WriteFinalResults(game, plan.LogPath);
    hooks.SeriesEnded(game);
}

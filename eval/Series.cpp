#include "eval/Series.h"

#include <vector>

#include "engine/Game.h"
#include "engine/Magic.h"
#include "engine/ResultLog.h"
#include "engine/Seed.h"
#include "eval/SeriesResult.h"
#include "outside/Seats.h"
#include "player/Guard.h"
#include "player/Types.h"

void PlaySeries(const TSeriesPlan& plan, const std::function<void()>& setUpSeats,
                const std::function<void(const std::string&)>& report)
{
    // The start-up of the driver, draw for draw.
    SeedSeries(plan.Seed);
    const std::string magic = MakeMagic();
    if (!SetMagic(magic)) Fatal("Somebody has changed my magic!");
    if (!Unlock(magic)) Fatal("Validate failed!");
    GameData->Count = 0;
    setUpSeats();
    CommitPlayers(magic);

    TGameData& game = *GameData;
    for (int i = 1; i <= game.Count; ++i) report(SeatLine(i, game.Player[i].Name.Str()));
    const bool log = !plan.LogPath.empty();
    if (log) OpenLog(game, plan.LogPath);

    for (int g = 1; g <= plan.Games; ++g) {
        PrepareGame(game, magic);
        for (int turn = 1; turn <= TurnsPerGame; ++turn) {
            TTurnFlags flags{};
            PlayTurn(game, flags, magic);
        }
        if (log) WriteGameEntry(game, g, plan.LogPath);
        std::vector<std::int32_t> totals;
        for (int i = 1; i <= game.Count; ++i) totals.push_back(game.Player[i].Points);
        report(GameLine(g, totals));
    }
    if (log) WriteFinalResults(game, plan.LogPath);
    std::vector<int> bad;
    bool outside = false;
    for (int i = 1; i <= game.Count; ++i) {
        const TOutsidePlayer* p = OutsideSeat(i);
        outside = outside || p != nullptr;
        bad.push_back(p != nullptr ? p->BadTurns() : -1);
    }
    if (outside) report(BadTurnsLine(bad));
    report(EndLine);
}

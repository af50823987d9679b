#pragma once
// Every game of the series on screen, as hooks of the series runner: the title card and
// board when a game starts, every turn drawn with at most one key and the turn delay, and
// the screenshot when it ends.
#include <cstdint>

#include "engine/SeriesRunner.h"
#include "show/Keys.h"

class TGamesOnScreen : public TSeriesHooks {
public:
    void GameStarted(TGameData& game, int g) override;
    // False when "Q" ends the game (then without delay).
    bool TurnPlayed(TGameData& game, int g, int turn, const TTurnFlags& flags) override;
    void GameEnded(TGameData& game, int g) override;

private:
    // Set by the keys; it carries over from game to game.
    std::int16_t turnDelay_ = DefaultTurnDelay;
};

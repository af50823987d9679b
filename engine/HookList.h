#pragma once
// Several hook sets on one series, each told of every step in the order they were added:
// arena's show with a recorder, an evaluation with a recorder. A turn goes on only if
// every hook set lets it.
#include <vector>

#include "engine/SeriesRunner.h"

class THookList : public TSeriesHooks {
public:
    void Add(TSeriesHooks& hooks) { hooks_.push_back(&hooks); }

    void SeriesSeeded(std::uint64_t seed) override;
    void SeatPlayers() override;
    void SeriesStarting(TGameData& game) override;
    void GamesStarting(TGameData& game) override;
    void GameStarted(TGameData& game, int g) override;
    bool TurnPlayed(TGameData& game, int g, int turn, const TTurnFlags& flags) override;
    void GameEnded(TGameData& game, int g) override;
    void SeriesEnded(TGameData& game) override;

private:
    std::vector<TSeriesHooks*> hooks_;
};

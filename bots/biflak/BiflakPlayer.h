#pragma once
// biflak plays by a fixed list of rules of thumb: take a good bean next door, walk to a
// golden bean two cells away, open walls with bricks when something worth having lies
// behind them, and otherwise step to the neighbour it stood on longest ago, keeping off
// hunters unless it is voracious. Its memory of the frame lasts the whole series.
#include <cstdint>

#include "player/DefaultPlayer.h"

class TBiflakPlayer : public TDefaultPlayer {
public:
    // Forgets every visit: the bot's memory is unit-wide and starts with its one object.
    TBiflakPlayer();

    // Reseeds the shared generator from the clock; the memory carries over.
    void InitGame(std::int16_t n) override;
    void Born(TView view) override;
    void Eaten(TView view) override;
    void MakeMove(TView view, std::int16_t& move) override;
};

#pragma once
// The Brambloq remembers every cell it has seen in a game and plans breadth-first paths
// through them. Its decisions are a stack of tasks: each turn it observes (and now and
// then digs), then runs tasks until one settles the move. Exploring sends it to corners
// of its view or takes random safe steps; on the way it turns to good beans in view.
// All its state is unit-wide, so there is one object per program.
#include <cstdint>

#include "player/DefaultPlayer.h"

class TBrambloqPlayer : public TDefaultPlayer {
public:
    // Forgets the board and the tasks.
    TBrambloqPlayer();
    ~TBrambloqPlayer() override;

    // Forgets the board.
    void InitGame(std::int16_t n) override;
    // Releases every task left and starts over with Idle under Explore.
    void Born(TView view) override;
    void Eaten(TView view) override;
    void MakeMove(TView view, std::int16_t& move) override;
};

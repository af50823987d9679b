#pragma once
// The base type of every bot. A bot derives from it, overrides the operations it needs
// and registers its objects with RegisterPlayer during its unit initialisation.
#include <cstdint>

#include "player/ShortString.h"
#include "player/View.h"

class TDefaultPlayer {
public:
    ShortString Name{"(default)"};
    ShortString Message;

    TDefaultPlayer() = default;
    virtual ~TDefaultPlayer() = default;
    TDefaultPlayer(const TDefaultPlayer&) = delete;
    TDefaultPlayer& operator=(const TDefaultPlayer&) = delete;

    // Start of every game; n is the seat number.
    virtual void InitGame(std::int16_t n) { (void)n; }
    // The player was put on the board (start of a game, or back after losing a life).
    virtual void Born(TView view) { (void)view; }
    // Never called by the engine; kept for bots that implement it.
    virtual void Eaten(TView view) { (void)view; }
    // Once per turn while the seat has lives; move arrives as 0.
    virtual void MakeMove(TView view, std::int16_t& move) { (void)view; move = 0; }
};

using PDefaultPlayer = TDefaultPlayer*;

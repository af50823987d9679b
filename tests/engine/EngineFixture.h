#pragma once
// The state block with the guard proved and an open field: every cell of the field free and
// reachable, walls everywhere else, no seats in use.
#include "engine/RedrawList.h"
#include "player/Guard.h"
#include "player/Reinitialise.h"

inline constexpr const char* FixtureMagic = "F";

inline TGameData& OpenField()
{
    ReinitialiseGuard();
    SetMagic(FixtureMagic);
    Unlock(FixtureMagic);
    TGameData& game = *GameData;
    game = TGameData{};
    for (int x = BoardMinX; x <= BoardMaxX; ++x)
        for (int y = BoardMinY; y <= BoardMaxY; ++y)
            game.Board(x, y) = (x >= FieldMinX && x <= FieldMaxX && y >= FieldMinY && y <= FieldMaxY) ? ReachableMark : WallFlag;
    Redraw.Clear();
    return game;
}

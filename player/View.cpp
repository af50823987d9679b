#include "player/View.h"

#include "player/GameData.h"

TView BuildView(const TGameData& game, int seat)
{
    const TPlayerRec& p = game.Player[seat];
    TView v{};
    v.X = p.X;
    v.Y = p.Y;
    v.Points = p.Points;
    v.Voracious = p.Voracious;
    v.Confused = p.Confused;
    v.Invisible = p.Invisible;
    v.Bricks = p.Bricks;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            TCellWord w = game.Board(p.X + dx, p.Y + dy) & ViewMask;
            // Invisible contestants are hidden from everyone but themselves.
            for (int k = 1; k <= ContestantSeats; ++k)
                if (k != seat && game.Player[k].Invisible > 0) w &= ~PresenceFlag(k);
            v.At(dx, dy) = w;
        }
    }
    return v;
}

#pragma once
// A small board drawn in characters (those of ViewPicture.h), from which a bot's views
// are cut, so a test can walk a bot over several turns with consistent views.
// Cells outside the drawing are walls.
#include <string>
#include <vector>

#include "player/CellWord.h"
#include "player/View.h"
#include "tests/bots/common/ViewPicture.h"

struct TestBoard {
    std::vector<std::string> Rows; // row y, column x, from board cell (0, 0)

    char& At(int x, int y) { return Rows[y][x]; }

    TCellWord Word(int x, int y) const
    {
        if (y < 0 || y >= int(Rows.size()) || x < 0 || x >= int(Rows[y].size())) return WallFlag;
        return CellFromChar(Rows[y][x]);
    }

    TView ViewAt(int x, int y, int seat, int bricks = 0) const
    {
        TView v{};
        v.X = static_cast<std::int16_t>(x);
        v.Y = static_cast<std::int16_t>(y);
        v.Bricks = static_cast<std::int16_t>(bricks);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) v.At(dx, dy) = Word(x + dx, y + dy);
        v.At(0, 0) |= PresenceFlag(seat);
        return v;
    }
};

// An open field of w x h cells inside a one-cell wall ring.
inline TestBoard OpenBoard(int w, int h)
{
    TestBoard b;
    b.Rows.assign(h + 2, std::string(w + 2, '.'));
    for (int x = 0; x < w + 2; ++x) b.Rows.front()[x] = b.Rows.back()[x] = '#';
    for (auto& row : b.Rows) row.front() = row.back() = '#';
    return b;
}

#pragma once
// What a bot sees in one call: its position, the 5 x 5 window around it, its points and effects.
#include <cstddef>
#include <cstdint>

#include "player/CellWord.h"

struct TView {
    std::int16_t X;
    std::int16_t Y;
    // Cells[dx + 2][dy + 2] is the board cell (X + dx, Y + dy); dx is the outer index.
    TCellWord Cells[5][5];
    std::int32_t Points;
    std::int16_t Voracious;
    std::int16_t Confused;
    std::int16_t Invisible;
    std::int16_t Bricks;

    // The window by offset, dx and dy from -2 to 2.
    TCellWord& At(int dx, int dy) { return Cells[dx + 2][dy + 2]; }
    TCellWord At(int dx, int dy) const { return Cells[dx + 2][dy + 2]; }
};

static_assert(sizeof(TView) == 116, "TView must stay 116 bytes: bots receive it by value");
static_assert(offsetof(TView, Cells) == 4 && offsetof(TView, Points) == 104 && offsetof(TView, Bricks) == 114);

#pragma once
// Cells changed during a turn. The rules empty the list at the start of every turn and
// append to it; the game screen draws what it holds and a replay records it. Plain data
// with no other dependency, so that the screen reaches only this part of the engine.
#include <cstdint>

enum : std::int16_t {
    RedrawErase = 1, // draw the empty floor
    RedrawDraw = 2,  // draw what the cell holds
    RedrawWall = 3,  // a brick action changed the cell
};

struct TRedrawEntry {
    std::int16_t Kind;
    std::int16_t X;
    std::int16_t Y;
};

struct TRedrawList {
    static constexpr int Capacity = 1000;
    std::int16_t Count = 0;
    TRedrawEntry Entries[Capacity];

    // A full list drops further entries; a turn appends only a few dozen.
    void Add(std::int16_t kind, int x, int y)
    {
        if (Count < Capacity)
            Entries[Count++] = {kind, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
    void Clear() { Count = 0; }
};

extern TRedrawList Redraw;

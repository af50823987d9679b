#pragma once
// The engine's one state block: the seats and the board.
#include "player/EngineOnly.h"

#include <cstdint>

#include "player/CellWord.h"
#include "player/DefaultPlayer.h"
#include "player/ShortString.h"
#include "player/View.h"

struct TPlayerRec {
    PDefaultPlayer Bot = nullptr;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Lives = 0;     // 0: out of the game
    std::int16_t Move = 0;      // move code carried out this turn
    std::int16_t Facing = 0;    // 0 up, 1 right, 2 down, 3 left
    std::int16_t Voracious = 0; // turns left
    std::int16_t Confused = 0;
    std::int16_t Invisible = 0;
    std::int16_t Bricks = 0;    // brick actions left
    ShortString Name;
    std::int32_t Points = 0;    // over the whole series
};

// Board geometry: columns -1..35, rows -1..29; the frame is 1..33 x 1..27, the field 2..32 x 2..26.
constexpr int BoardMinX = -1, BoardMaxX = 35, BoardMinY = -1, BoardMaxY = 29;
constexpr int FrameMinX = 1, FrameMaxX = 33, FrameMinY = 1, FrameMaxY = 27;
constexpr int FieldMinX = 2, FieldMaxX = 32, FieldMinY = 2, FieldMaxY = 26;
constexpr int FrameCells = 891;

// Cell words indexed [x, y] from -1, column first.
struct TBoard {
    TCellWord Cells[BoardMaxX - BoardMinX + 1][BoardMaxY - BoardMinY + 1];

    TCellWord& operator()(int x, int y) { return Cells[x - BoardMinX][y - BoardMinY]; }
    TCellWord operator()(int x, int y) const { return Cells[x - BoardMinX][y - BoardMinY]; }
};

// Seats numbered 1..8.
struct TSeats {
    TPlayerRec Seat[MaxSeats];
    TPlayerRec& operator[](int i) { return Seat[i - 1]; }
    const TPlayerRec& operator[](int i) const { return Seat[i - 1]; }
};

struct TGameData {
    std::int16_t Count = 0;
    TSeats Player{};
    TBoard Board{};
};

// The view of seat i (1..Count), built from the board at this moment.
TView BuildView(const TGameData& game, int seat);

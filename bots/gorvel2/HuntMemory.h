#pragma once
// Memory shared by the four hunters: what any member has seen of the board, where each
// contestant was last seen, and the reference points against which quarries are compared.
// One copy for the whole unit; the members in seats 5, 6 and 7 reset it at every game start.
#include <cstdint>

namespace gorvel2 {

// A turn count and a cell.
struct TSighting {
    std::int32_t Time;
    std::int32_t CellX;
    std::int32_t CellY;
};

// Hunting area: the frame of the board, x 1..33 and y 1..27 (891 cells).
constexpr int AreaMinX = 1, AreaMaxX = 33, AreaMinY = 1, AreaMaxY = 27;
constexpr int AreaCells = 891;
constexpr bool InArea(int x, int y) { return x >= AreaMinX && x <= AreaMaxX && y >= AreaMinY && y <= AreaMaxY; }

// A table of int32 over the whole board, indexed [x, y] with x in -1..35 and y in -1..29.
struct TBoardTable {
    static constexpr int MinX = -1, MaxX = 35, MinY = -1, MaxY = 29;
    std::int32_t Cells[MaxX - MinX + 1][MaxY - MinY + 1];

    static constexpr bool Contains(int x, int y) { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }
    std::int32_t& operator()(int x, int y) { return Cells[x - MinX][y - MinY]; }
    std::int32_t operator()(int x, int y) const { return Cells[x - MinX][y - MinY]; }
};

// 0 never seen; t seen free by a member whose Turn was t; -t seen blocked; -1 outside the
// hunting area. Only the sign counts: a negative entry blocks the path search.
extern TBoardTable Plan;
// Entry k - 1 for contestant k: where it was last seen and the Turn of the member that saw it.
extern TSighting LastSaw[4];
// Entry n - 5 for the member in seat n: its reference point (only the cell is used).
extern TSighting We[4];

// Sign of v: 1, 0 or -1.
constexpr int Sgn(std::int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace gorvel2

#pragma once
// biflak's memory: one copy for the program, kept over the whole series of games.
#include <cstdint>

#include "player/View.h"

namespace biflak {

// The danger flag marks cells next to a hunter in LastView; views never carry this bit.
constexpr std::int32_t DangerFlag = 0x10000000;

// Direction k (1..4): up, right, down, left. Index 0 is unused.
constexpr std::int16_t DirX[5] = {0, 0, 1, 0, -1};
constexpr std::int16_t DirY[5] = {0, -1, 0, 1, 0};

// Tables over board columns -1..35 and rows -1..29; the bot reads only the frame, but
// a position two cells beyond the field edge still lands inside.
struct TCellTable {
    std::int16_t Value[37][31];
    std::int16_t& operator()(int x, int y) { return Value[x + 1][y + 1]; }
};

struct TBiflakMemory {
    TCellTable VisitCount;   // times born on or deciding on the cell; wraps in 16 bits
    TCellTable LastStep;     // StepCount at the last decision on the cell; 0 = never
    std::int16_t StepCount;  // MakeMove calls over the series; wraps from 32767 to -32768
    TView LastView;          // this turn's view, with danger flags
    std::int16_t Danger[7][7];       // [dx + 3][dy + 3], 1 next to a hunter
    std::int32_t Neighbours[5];      // 1..4: neighbour words of LastView after MarkDanger
    std::int16_t PrevX, PrevY;       // position of the last committed decision
    std::int16_t DirOrder[5];        // 1..4: order in which LeastRecent tries directions
};

extern TBiflakMemory Memory;

// Everything zero, DirOrder 1, 2, 3, 4.
void ResetMemory();

} // namespace biflak

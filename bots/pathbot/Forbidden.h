#pragma once
// Cells pathbot must not step onto in the current decision, in board coordinates: hunters
// next to it while it is not voracious, and now and then the cell its last decision
// stepped into (which only matters when that step did not happen).
#include <cstdint>

#include "bots/pathbot/Directions.h"

namespace pathbot {

constexpr int MaxForbidden = 10;

extern TStep iForbiddenMove[MaxForbidden];
extern std::int32_t nForbiddenMove;

// Appends a cell while fewer than 10 are in use; further cells are ignored.
void AddForbidden(int x, int y);
// 1 if the cell is among the cells in use, else 0.
int Forbidden(int x, int y);

} // namespace pathbot

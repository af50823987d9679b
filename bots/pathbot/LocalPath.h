#pragma once
// pathbot's search of every path of a given length inside its 5 x 5 window, scored by the
// beans on it. Window coordinates (i, j) = (dx + 2, dy + 2) run from 0 to 4.
#include <cstdint>

#include "player/View.h"

namespace pathbot {

constexpr int MaxPath = 50;

extern std::int32_t saw[5][5];        // window cells on the path being built
extern std::int32_t ppath[MaxPath];   // the path being built, as directions
extern std::int32_t nppath;
extern std::int32_t path_val;
extern std::int32_t bpath[MaxPath];   // best complete path of the current search
extern std::int32_t nbpath;
extern std::int32_t best_val;

// Sum of the bean values in a cell word: golden and voracious +5, invisibility and brick
// +2, stick -10, confusion -15, question mark -3.
int GetVal(std::int32_t cell);

// Extends the path from window cell (i, j) by depth more steps; a path of full length
// replaces the best one only when it scores strictly higher. The start (2, 2) is never
// marked, so a path may pass through it again and count its beans.
void SearchPath(int depth, int i, int j, const TView& view);

} // namespace pathbot

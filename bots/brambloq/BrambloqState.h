#pragma once
// The Brambloq's state: one copy for the program, reset by InitGame (the board it
// remembers) and Born (its tasks).
#include <cstdint>

#include "bots/brambloq/CellQueue.h"
#include "bots/brambloq/TaskStack.h"
#include "player/View.h"

namespace brambloq {

// Directions 0 up, 1 right, 2 down, 3 left; the step in direction d is move d + 1,
// the brick action towards it d + 5.
constexpr int DX[4] = {0, 1, 0, -1};
constexpr int DY[4] = {-1, 0, 1, 0};

constexpr std::int32_t NeverSeen = 0x10000000; // a view never shows this bit
constexpr std::int32_t Unvisited = 2000000;    // Dist of a cell the search did not reach
constexpr std::int32_t BlocksPath = 0x10000681; // never seen, wall, confusion, stick, question
constexpr std::int32_t ForcesReplan = 0x681;    // wall, confusion, stick, question
constexpr std::int32_t GoodBean = 0x170;        // golden, voracious, brick, invisibility
constexpr std::int32_t UnsafeStep = 0x683;      // wall, hunter, the three bad beans

// Tables over board columns 0..34 and rows 0..28, all a view from the field can reach.
constexpr int Columns = 35, Rows = 29;
inline bool OnTable(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }

extern TView View;
extern std::int32_t Memory[Columns][Rows]; // last seen cell word, NeverSeen if none
extern std::int32_t Dist[Columns][Rows];
extern std::int32_t Back[Columns][Rows];   // direction back towards the search's start
extern TCellQueue Queue;
extern TTaskStack Tasks;
extern std::int32_t Changes; // OR of (remembered XOR observed) over this turn's window
extern bool Settled;         // a task has fixed this turn's move

} // namespace brambloq

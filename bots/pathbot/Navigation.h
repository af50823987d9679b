#pragma once
// pathbot's memory map of the board and the breadth-first search over it.
// Map cells are x 0..32 and y 0..36, x the outer index; window cells outside these ranges
// are never recorded. The field (x 2..32, y 2..26) lies inside the map.
#include <cstdint>

#include "bots/pathbot/Directions.h"
#include "player/View.h"

namespace pathbot {

constexpr int MapWidth = 33;
constexpr int MapHeight = 37;
constexpr int MapCells = MapWidth * MapHeight; // 1221: every cell enters the queue at most once
constexpr std::int32_t NeverSeen = -999999999;

constexpr bool InMap(int x, int y) { return x >= 0 && x < MapWidth && y >= 0 && y < MapHeight; }

// 1: wall, never seen, or marked to avoid for this turn; 0: seen free.
extern std::uint8_t iWall[MapWidth][MapHeight];
// nTurn when the cell was last inside the window; NeverSeen before that.
extern std::int32_t iSaw[MapWidth][MapHeight];
// Distance from the source of the last search; -1 unreached.
extern std::int32_t iDst[MapWidth][MapHeight];
extern TStep f[MapCells];
extern std::int32_t head, tail;
// The last exploration target.
extern TStep iActNavPoint;
// Turns of the current game: 0 after the game starts, +1 at the start of every move.
extern std::int32_t nTurn;

// Every map cell never seen and counted as a wall.
void Nav_Reset();
// Records the window: walls and the turn each cell was seen in.
void Nav_UpdateData(const TView& view);
// Marks window cells carrying any flag of mask as walls until they are recorded again.
void Nav_MakeWall(const TView& view, std::int32_t mask);
// Breadth-first search from (sx, sy) into iDst. Walls and never-seen cells next to the
// free region get a distance but are not expanded; the source is expanded regardless.
void Nav_SetPoint(int sx, int sy);
void Nav_QueuePush(int x, int y, std::int32_t distance);
TStep Nav_QueuePop();
// The reachable cell seen longest ago (never-seen cells first), nearest of equals, then
// the first in the x-then-y walk; the bot's own cell when there is none.
TStep Nav_FindPoint(const TView& view);
// Move code of the allowed neighbour closest to the source of the last search, 0 if none;
// its distance goes to distance (-1 if none).
int Nav_GetNextMove(const TView& view, int& distance);

} // namespace pathbot

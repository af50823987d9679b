#pragma once
// The final ranking of the four contestants, revealed place by place from the last.
// Reads seats 1..4 through GameData, which must be unlocked.
// When ARENA_SCREENSHOTS names a folder, the screen is saved there as results.png once the
// fourth row shows.
#include <array>

#include "player/GameData.h"

// Seats 1..4 from the lowest score to the highest, by pairwise exchanges.
std::array<int, 4> RankSeats(const TGameData& game);

void ShowResults();

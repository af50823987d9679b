#pragma once
// Who plays the ladder's next series. The versions that have played least come first, and of
// those the least certain (widest sigma), so that a new version is placed quickly and no
// version is starved; four of different groups (never two versions of one entrant, never
// two seats of one compiled bot), each in the seat it has played least.
#include <optional>
#include <vector>

#include "league/Schedule.h"

struct TLadderCandidate {
    int Index = 0;   // in the ladder's pool of versions: the index the line-up names
    int Series = 0;  // rated and pending series
    double Sigma = 0;
};

// Whether entrant e may join the first taken of chosen: another group, and not bound to a seat
// one of them is bound to.
bool FitsLineUp(const TSeatNeeds& needs, const std::array<int, 4>& chosen, int taken, int e);

// Nothing when no four of the candidates can share a series. needs and counts are indexed by
// the pool's indices.
std::optional<TLineUp> ChooseLineUp(std::vector<TLadderCandidate> candidates, const TSeatNeeds& needs,
                                    const TScheduleCounts& counts);

#include "ladder/LineUpChoice.h"

#include <algorithm>

bool FitsLineUp(const TSeatNeeds& needs, const std::array<int, 4>& chosen, int taken, int e)
{
    const auto at = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    for (int t = 0; t < taken; ++t) {
        const int o = chosen[static_cast<std::size_t>(t)];
        if (at(needs.Group, o) == at(needs.Group, e)) return false;
        if (at(needs.Fixed, e) != 0 && at(needs.Fixed, o) == at(needs.Fixed, e)) return false;
    }
    return true;
}

std::optional<TLineUp> ChooseLineUp(std::vector<TLadderCandidate> candidates, const TSeatNeeds& needs,
                                    const TScheduleCounts& counts)
{
    std::sort(candidates.begin(), candidates.end(), [](const TLadderCandidate& a, const TLadderCandidate& b) {
        if (a.Series != b.Series) return a.Series < b.Series;
        if (a.Sigma != b.Sigma) return a.Sigma > b.Sigma;
        return a.Index < b.Index;
    });
    // Greedy from the most needed: the first candidate always plays, and each next one that
    // fits. When the greedy pick leaves no fourth, a later first choice may still work.
    for (std::size_t first = 0; first < candidates.size(); ++first) {
        std::array<int, 4> chosen{};
        int taken = 0;
        chosen[static_cast<std::size_t>(taken++)] = candidates[first].Index;
        for (std::size_t i = 0; i < candidates.size() && taken < 4; ++i)
            if (i != first && FitsLineUp(needs, chosen, taken, candidates[i].Index)) chosen[static_cast<std::size_t>(taken++)] = candidates[i].Index;
        if (taken == 4) return SeatFour(needs, chosen, counts);
    }
    return std::nullopt;
}

/*
 * Gives each version an index on first sight and grows the entrant, version, need and count lists
 * together, so one index reads them all.
 */
#include "ladder/Pool.h"

int TLadderPool::Find(std::int64_t version) const
{
    const auto it = index_.find(version);
    return it == index_.end() ? -1 : it->second;
}

int TLadderPool::IndexOf(const TPoolVersion& v)
{
    if (const int known = Find(v.Version); known >= 0) return known;
    const int index = static_cast<int>(entrants_.size());
    TEntrant e;
    e.Name = v.Name;
    if (!v.Folder.empty() && v.Folder[0] == '@') e.Bot = v.Folder.substr(1);
    else e.Command = v.Command;
    entrants_.push_back(e);
    versions_.push_back(v.Version);
    index_[v.Version] = index;
    // Versions of one entrant never share a series: the group is the entrant.
    needs_.Group.push_back(static_cast<int>(v.Entrant));
    needs_.Fixed.push_back(e.Bot.empty() || !fixedSeat_ ? 0 : fixedSeat_(e.Bot));
    counts_.Seat.push_back({0, 0, 0, 0});
    // Old rows gain a column before the new row is added, sized by the already grown entrants_,
    // which keeps Met square: 3 by 3 becomes 4 by 4.
    for (auto& row : counts_.Met) row.push_back(0);
    counts_.Met.emplace_back(entrants_.size(), 0);
    return index;
}

#pragma once
// The versions the ladder has seen, as the league's entrants: a line-up names them by their
// index here, which is how a series travels to its worker process. A worker is a copy of the
// ladder taken when it starts, so the pool only grows and an index never changes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/Schedule.h"

struct TPoolVersion {
    std::int64_t Version = 0;
    std::int64_t Entrant = 0;
    std::string Name;    // the entrant's name
    std::string Folder;  // the built program's folder, or "@bot" for a house bot
    std::string Command; // how its seat is started; empty for a house bot
};

class TLadderPool {
public:
    // fixedSeat: the seat a compiled bot (by folder) must sit in, 0 for any.
    explicit TLadderPool(std::function<int(const std::string& bot)> fixedSeat) : fixedSeat_(std::move(fixedSeat)) {}

    // The version's index, adding it on first sight.
    int IndexOf(const TPoolVersion& v);
    // Nothing is -1.
    int Find(std::int64_t version) const;
    std::int64_t VersionAt(int index) const { return versions_[static_cast<std::size_t>(index)]; }

    const std::vector<TEntrant>& Entrants() const { return entrants_; }
    const TSeatNeeds& Needs() const { return needs_; }
    TScheduleCounts& Counts() { return counts_; }

private:
    std::function<int(const std::string&)> fixedSeat_;
    std::vector<TEntrant> entrants_;
    std::vector<std::int64_t> versions_;
    std::map<std::int64_t, int> index_;
    TSeatNeeds needs_;
    TScheduleCounts counts_{0};
};

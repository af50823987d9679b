/*
 * Keeps a league's state: line-ups are decided ahead, handed out by Next, and rated by Finished
 * strictly by index. Each rating moves rated_ forward, which lets Decide add line-ups and so gives
 * Next more to hand out. Once over_ is set, nothing more is decided, started or rated.
 */
#include "league/League.h"

#include <algorithm>
#include <cmath>

#include "league/LineUpDetail.h"
#include "league/Separation.h"

// standings_, pending_ and counts_ are sized from entrants_, so entrants_ must stay declared
// before them.
TLeague::TLeague(const TSeatNeeds& needs, const TLeagueSettings& settings)
    : needs_(needs), settings_(settings), entrants_(static_cast<int>(needs.Group.size())),
      standings_(static_cast<std::size_t>(entrants_)), pending_(static_cast<std::size_t>(entrants_), 0),
      counts_(entrants_)
{
    Decide();
}

int TLeague::Limit() const
{
    int limit = settings_.MaxSeries;
    if (!settings_.Adaptive && settings_.Confident == 0) limit = std::min(limit, settings_.Rounds * entrants_);
    return limit;
}

double TLeague::Z() const { return settings_.Confident > 0 ? StopRuleZ(settings_.MaxSeries) : Z95; }

int TLeague::Planned() const { return over_ ? rated_ : Limit(); }

// Decides every line-up the ratings so far allow.
void TLeague::Decide()
{
    const int limit = Limit();
    if (settings_.Adaptive) {
        const auto ratings = RatingsOf(standings_);
        const auto order = LeaderboardOrder(standings_);
        const int k = settings_.Confident > 0 ? settings_.Confident : 4;
        // Intervals that just touch when two equally sure entrants just pass the stop rule's
        // test of their difference: the entrants whose intervals cross hold it up.
        const double z = Z() / std::sqrt(2.0);
        while (static_cast<int>(lineUps_.size()) < std::min(limit, rated_ + AdaptiveLag + 1)) {
            const TLineUp l = AdaptiveLineUp(needs_, ratings, order, k, pending_, counts_, z);
            lineUps_.push_back(l);
            counts_.Add(l);
            for (int e : l) ++pending_[static_cast<std::size_t>(e)];
        }
        return;
    }
    // Whole rounds, one round ahead of the series that run.
    while (static_cast<int>(lineUps_.size()) < std::min(limit, rated_ + entrants_ + 1)) {
        // With 8 entrants, rounds 0 and 1 (16 line-ups) are decided at once, and round 2 follows
        // when 8 series are rated. A last round may reach past the limit; Next does not hand out
        // that part.
        const int round = static_cast<int>(lineUps_.size()) / entrants_;
        for (const TLineUp& l : RoundRobinRound(needs_, settings_.Seed, round, &counts_)) {
            lineUps_.push_back(l);
            counts_.Add(l);
            for (int e : l) ++pending_[static_cast<std::size_t>(e)];
        }
    }
}

std::optional<int> TLeague::Next()
{
    while (!over_ && started_ < static_cast<int>(lineUps_.size()) && started_ < Limit()) {
        // started_ moves on even when the index is skipped, so a series already in the journal is
        // passed over and no index is handed out twice.
        const int index = started_++;
        if (index >= rated_ && results_.count(index) == 0) return index;
    }
    return std::nullopt;
}

TSeriesJob TLeague::JobOf(int index) const { return JobAt(settings_.Seed, index, LineUpDetail(LineUp(index))); }

bool TLeague::Finished(const TSeriesResult& result)
{
    if (result.Index < 0) return false;
    // A result that comes early waits here: with rated_ at 4, result 6 is kept until 4 and 5 are
    // in.
    results_[result.Index] = result;
    while (!over_) {
        const auto it = results_.find(rated_);
        if (it == results_.end() || rated_ >= static_cast<int>(lineUps_.size())) break;
        const TLineUp& lineUp = lineUps_[static_cast<std::size_t>(rated_)];
        if (it->second.Detail != LineUpDetail(lineUp)) return false;
        ApplyOutcome(standings_, lineUp, it->second);
        for (int e : lineUp) --pending_[static_cast<std::size_t>(e)];
        history_.push_back(it->second);
        results_.erase(it);
        ++rated_;
        // Only at the looks the 5 % is split over (Separation.h).
        if (settings_.Confident > 0 && IsLook(rated_, Limit()) &&
            TopSeparated(RatingsOf(standings_), LeaderboardOrder(standings_), settings_.Confident, Z())) {
            confident_ = true;
            over_ = true;
        }
        if (rated_ >= Limit()) over_ = true;
        // Must follow each single rating, not the whole loop: when several waiting results are
        // rated in one call, an adaptive line-up would otherwise see more ratings than its fixed
        // set.
        if (!over_) Decide();
    }
    return true;
}

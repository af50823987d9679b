/*
 * Plays one series and turns its events into report lines. PlaySeries puts the optional recorder
 * and the report hooks into one hook list and hands it to PlaySeededSeries, whose callbacks drive
 * the rest: seats are set up, their names reported, then the running totals after a game. The
 * closing lines come from SeriesEnded, with EndLine last.
 */
#include "eval/Series.h"

#include <vector>

#include "engine/HookList.h"
#include "eval/SeriesResult.h"
#include "outside/Seats.h"

namespace {

// Reports the seats, every game's running totals and the outside seats' bad turns.
class TReportHooks : public TSeriesHooks {
public:
    TReportHooks(const std::function<void()>& setUpSeats, const std::function<void(const std::string&)>& report)
        : setUpSeats_(setUpSeats), report_(report)
    {
    }
    void SeatPlayers() override { setUpSeats_(); }
    void SeriesStarting(TGameData& game) override
    {
        for (int i = 1; i <= game.Count; ++i) report_(SeatLine(i, game.Player[i].Name.Str()));
    }
    void GameEnded(TGameData& game, int g) override
    {
        std::vector<std::int32_t> totals;
        for (int i = 1; i <= game.Count; ++i) totals.push_back(game.Player[i].Points);
        report_(GameLine(g, totals));
    }
    void SeriesEnded(TGameData& game) override
    {
        std::vector<int> bad, ended;
        bool outside = false;
        for (int i = 1; i <= game.Count; ++i) {
            const TOutsidePlayer* p = OutsideSeat(i);
            outside = outside || p != nullptr;
            // -1 marks a seat without an outside program, as against 0 for one that had no bad
            // turns; Summarise leaves negative counts out.
            bad.push_back(p != nullptr ? p->BadTurns() : -1);
            ended.push_back(p != nullptr && p->Gone() ? 1 : 0);
        }
        // A series without outside seats gets neither of these two lines.
        if (outside) {
            report_(BadTurnsLine(bad));
            report_(EndedLine(ended));
        }
        report_(EndLine);
    }

private:
    // References, not copies: both functions must outlive the hooks, which holds in PlaySeries
    // because the hooks are its locals.
    const std::function<void()>& setUpSeats_;
    const std::function<void(const std::string&)>& report_;
};

} // namespace

void PlaySeries(const TSeriesPlan& plan, const std::function<void()>& setUpSeats,
                const std::function<void(const std::string&)>& report, TSeriesHooks* recorder)
{
    TReportHooks reports(setUpSeats, report);
    THookList hooks;
    if (recorder) hooks.Add(*recorder);
    hooks.Add(reports);
    PlaySeededSeries(plan, hooks);
}

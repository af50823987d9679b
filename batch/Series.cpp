/*
 * Plays one seeded series and turns its events into report lines. The runner calls the hooks of
 * TReportHooks, which report names, running totals and, at the end, the faults of the outside
 * seats. In strict mode TurnPlayed leaves the runner by throwing TStopSeries, which PlaySeries
 * catches as a regular end. Any other exception becomes a fault line and the exit status
 * ExitSeriesLost.
 */
#include "batch/Series.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include "engine/HookList.h"
#include "batch/BotFaults.h"
#include "batch/SeriesResult.h"
#include "outside/Seats.h"
#include "system/FaultNote.h"

namespace {

// Thrown out of the runner when --strict stops a series; the process ends right after.
struct TStopSeries {};

// Reports the seats, every game's running totals and the outside seats' bad turns and
// program ends.
class TReportHooks : public TSeriesHooks {
public:
    TReportHooks(const std::function<void()>& setUpSeats, const std::function<void(const std::string&)>& report,
                 bool strict)
        : setUpSeats_(setUpSeats), report_(report), strict_(strict)
    {
    }
    void SeatPlayers() override { setUpSeats_(); }
    void SeriesStarting(TGameData& game) override
    {
        for (int i = 1; i <= game.Count; ++i) {
            report_(SeatLine(i, game.Player[i].Name.Str()));
            if (OutsideSeat(i) != nullptr) QuietSeat(i); // its program's faults are reported as such
        }
    }
    bool TurnPlayed(TGameData& game, int, int, const TTurnFlags&) override
    {
        if (!strict_) return true;
        for (int i = 1; i <= game.Count; ++i)
            if (const TOutsidePlayer* p = OutsideSeat(i); p != nullptr && (p->BadTurns() > 0 || p->EndedAt())) {
                // The order matters: ParseReport refuses a report with anything after "end", so
                // the faults and "stopped" go first.
                ReportFaults(game);
                report_(StoppedLine);
                report_(EndLine);
                throw TStopSeries{};
            }
        return true;
    }
    void GameEnded(TGameData& game, int g) override
    {
        std::vector<std::int32_t> totals;
        for (int i = 1; i <= game.Count; ++i) totals.push_back(game.Player[i].Points);
        report_(GameLine(g, totals));
    }
    void SeriesEnded(TGameData& game) override
    {
        ReportFaults(game);
        // The programs get "end" and their moment to exit before the worker ends.
        FinishOutsidePrograms();
        report_(EndLine);
    }

private:
    // Writes one count per seat, then a fault line for each outside seat with a bad turn or an
    // ended program. If only seat 2 of three is outside and had 4 bad turns, the first line is
    // "bad -1 4 -1". With compiled bots alone nothing is written.
    void ReportFaults(TGameData& game)
    {
        std::vector<int> bad;
        std::vector<TSeatFault> faults;
        bool outside = false;
        for (int i = 1; i <= game.Count; ++i) {
            const TOutsidePlayer* p = OutsideSeat(i);
            outside = outside || p != nullptr;
            bad.push_back(p != nullptr ? p->BadTurns() : -1);
            if (p == nullptr || (!p->FirstBadTurn() && !p->EndedAt())) continue;
            TSeatFault f;
            f.Seat = i;
            if (const auto at = p->FirstBadTurn()) {
                f.FirstBadGame = at->Game;
                f.FirstBadTurn = at->Turn;
            }
            if (const auto at = p->EndedAt()) {
                f.Ended = true;
                f.EndGame = at->Game;
                f.EndTurn = at->Turn;
                f.Ending = p->Ending();
            }
            faults.push_back(f);
        }
        if (outside) report_(BadTurnsLine(bad));
        for (const auto& f : faults) report_(FaultLine(f));
    }

    // Both are references to the arguments of PlaySeries, so the hooks must not outlive that call.
    const std::function<void()>& setUpSeats_;
    const std::function<void(const std::string&)>& report_;
    bool strict_;
};

} // namespace

void PlaySeries(const TSeriesPlan& plan, const std::function<void()>& setUpSeats,
                const std::function<void(const std::string&)>& report, TSeriesHooks* recorder, bool strict)
{
    TReportHooks reports(setUpSeats, report, strict);
    THookList hooks;
    if (recorder) hooks.Add(*recorder);
    hooks.Add(reports);
    try {
        PlaySeededSeries(plan, hooks);
    } catch (const TStopSeries&) {
        // The throw went past SeriesEnded, so the outside programs are ended here; the report
        // already has its "end" line.
        EndOutsidePrograms();
    } catch (const std::exception& e) {
        // Out of a bot's code: the worker's last line names the seat; the series is lost.
        if (!WriteFaultNote(ThrownEnding(&e))) throw;
        // _Exit runs no destructors or exit handlers, so they can add nothing after the fault
        // line. The nonzero status marks the worker as failed.
        std::_Exit(ExitSeriesLost);
    } catch (...) {
        // A thrown value that is not a std::exception has no message to pass on, hence the null.
        // If no fault note can be written, the exception travels on.
        if (!WriteFaultNote(ThrownEnding(nullptr))) throw;
        std::_Exit(ExitSeriesLost);
    }
}

/*
 * Plays one series from a job row. The job's detail is turned into four entrant indexes, each
 * entrant's bot name and command are put at its seat, the compiled bots are registered, and
 * PlaySeries then runs the games and passes its output to the caller's write. Outside programs are
 * seated from a callback handed to PlaySeries. A seating error at any stage ends the whole
 * process, which is why a series needs a process of its own.
 */
#include "league/PlayLineUp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "batch/Series.h"
#include "replay/Recorder.h"

std::string SeatLogName(int index, int seat) { return "series-" + std::to_string(index) + "-seat-" + std::to_string(seat) + ".txt"; }

// LeagueJson puts this same name, without the folder, in a series' row, so the format must stay
// common to both.
std::string ReplayName(int index, std::uint64_t seed) { return "series-" + std::to_string(index) + "-seed-" + std::to_string(seed) + ".arp"; }

void PlayLineUp(const std::vector<TEntrant>& entrants, const TSeriesJob& job, const TLineUpPlay& play,
                const std::function<void(const std::string&)>& write)
{
    const auto lineUp = LineUpOfDetail(job.Detail, static_cast<int>(entrants.size()));
    if (!lineUp) {
        std::fprintf(stderr, "arena-league: series %d: \"%s\" is not a line-up of the league\n", job.Index, job.Detail.c_str());
        std::exit(ExitSeriesLost);
    }
    std::array<std::string, 4> bots;
    // A copy, because play is const and the commands, log files, folder and seed below belong to
    // this series alone.
    TOutsideConfig outside = play.Outside;
    for (int s = 0; s < 4; ++s) {
        const TEntrant& e = entrants[static_cast<std::size_t>((*lineUp)[static_cast<std::size_t>(s)])];
        bots[static_cast<std::size_t>(s)] = e.Bot;
        // Command and ErrorFiles are indexed by seat number, 1 to 4, while bots and the line-up
        // count from 0.
        outside.Command[s + 1] = e.Command;
        if (!play.SeatLogs.empty() && !e.Command.empty())
            outside.ErrorFiles[s + 1] = play.SeatLogs + "/" + SeatLogName(job.Index, s + 1);
    }
    if (const std::string error = play.SeatBots(bots); !error.empty()) {
        std::fprintf(stderr, "arena-league: %s\n", error.c_str());
        std::exit(ExitSeriesLost);
    }
    outside.Folders = play.SeatDirs + "/" + std::to_string(job.Seed);
    outside.Seed = job.Seed; // told to the programs in every "init" line
    // Stays null when no replay folder is given; otherwise it is owned here and outlives the
    // PlaySeries call that uses the raw pointer.
    std::unique_ptr<TReplayRecorder> recorder;
    if (!play.Replays.empty()) recorder = std::make_unique<TReplayRecorder>(play.Replays + "/" + ReplayName(job.Index, job.Seed));
    PlaySeries(TSeriesPlan{job.Seed, play.Games, ""},
               [&] {
                   // A line-up of compiled bots alone has no programs to seat.
                   if (!outside.Any()) return;
                   std::string error;
                   if (SeatOutsidePrograms(outside, error)) return;
                   std::fprintf(stderr, "arena-league: %s\n", error.c_str());
                   std::exit(ExitSeriesLost);
               },
               write, recorder.get());
}

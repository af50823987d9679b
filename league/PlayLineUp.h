#pragma once
// One series of the league: its four entrants seated, played, reported line by line. The
// same code runs in a local worker process and in a Slurm task, so a league gives the same
// results on either.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesJob.h"
#include "league/Entrants.h"
#include "league/LineUpDetail.h"
#include "outside/Seats.h"

struct TLineUpPlay {
    int Games = 74;
    TOutsideConfig Outside;  // limits and sandbox of the programs
    std::string SeatDirs;    // the programs' folders go in SeatDirs/SEED/N
    std::string Replays;     // each series' replay file goes here (ReplayName); empty: none
    // Seats the compiled bots named per seat (empty: none); an error text when it cannot.
    std::function<std::string(const std::array<std::string, 4>& bots)> SeatBots;
    // Each program's standard error goes to SeatLogs/series-INDEX-seat-N.txt; empty: relayed.
    std::string SeatLogs = {};
};

// "series-INDEX-seed-SEED.arp": the replay of a series, found from its row of the journal or
// of --json.
std::string ReplayName(int index, std::uint64_t seed);

// "series-INDEX-seat-N.txt": a program's standard error in one series.
std::string SeatLogName(int index, int seat);

// Runs in a process of its own whose registrations are made and not yet committed. Exits
// with status 3 when a seat cannot be taken: the series fails, the league goes on.
void PlayLineUp(const std::vector<TEntrant>& entrants, const TSeriesJob& job, const TLineUpPlay& play,
                const std::function<void(const std::string&)>& write);

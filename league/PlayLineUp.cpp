#include "league/PlayLineUp.h"

#include <cstdio>
#include <cstdlib>

#include "eval/Series.h"

void PlayLineUp(const std::vector<TEntrant>& entrants, const TLineUp& lineUp, const TLineUpPlay& play,
                const std::function<void(const std::string&)>& write)
{
    std::array<std::string, 4> bots;
    TOutsideConfig outside = play.Outside;
    for (int s = 0; s < 4; ++s) {
        const TEntrant& e = entrants[static_cast<std::size_t>(lineUp[static_cast<std::size_t>(s)])];
        bots[static_cast<std::size_t>(s)] = e.Bot;
        outside.Command[s + 1] = e.Command;
    }
    if (const std::string error = play.SeatBots(bots); !error.empty()) {
        std::fprintf(stderr, "arena-league: %s\n", error.c_str());
        std::exit(3);
    }
    outside.Folders = play.SeatDirs + "/" + std::to_string(play.Seed);
    outside.Seed = play.Seed; // told to the programs in every "init" line
    PlaySeries(TSeriesPlan{play.Seed, play.Games, ""},
               [&] {
                   if (!outside.Any()) return;
                   std::string error;
                   if (SeatOutsidePrograms(outside, error)) return;
                   std::fprintf(stderr, "arena-league: %s\n", error.c_str());
                   std::exit(3);
               },
               write);
}

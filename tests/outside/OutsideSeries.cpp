// Plays a seeded series without a screen, with the bots seated as in arena and any seat
// given to an outside program through ARENA_SEAT_n as arena does it, and writes a record
// of every answer and every game's points to a file:
//   outside_series SEED GAMES RECORD
// Turn lines hold the eight seats' answers ("-" for a seat not asked); game lines the
// points; the last line what arena reports about its outside seats.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bots/Modules.h"
#include "engine/Game.h"
#include "engine/Seed.h"
#include "outside/Seats.h"
#include "player/Guard.h"
#include "player/Types.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: outside_series SEED GAMES RECORD\n");
        return 2;
    }
    const auto seed = ParseSeed(argv[1]);
    const int games = std::atoi(argv[2]);
    std::ofstream record(argv[3]);
    TOutsideConfig outside;
    std::string problem;
    if (!seed || games < 1 || !record || !ReadOutsideEnvironment(outside, problem)) {
        std::fprintf(stderr, "outside_series: bad arguments %s\n", problem.c_str());
        return 2;
    }
    InitModules();
    if (!SeatOutsidePrograms(outside, problem)) {
        std::fprintf(stderr, "outside_series: %s\n", problem.c_str());
        return 2;
    }
    SeedSeries(*seed);
    const std::string magic = "outside-series";
    SetMagic(magic);
    Unlock(magic);
    CommitPlayers(magic);
    TGameData& game = *GameData;
    for (int i = 1; i <= game.Count; ++i) record << "seat " << i << ' ' << game.Player[i].Name.Str() << '\n';
    for (int g = 1; g <= games; ++g) {
        PrepareGame(game, magic);
        for (int turn = 1; turn <= TurnsPerGame; ++turn) {
            TTurnFlags flags{};
            PlayTurn(game, flags, magic);
            for (int i = 1; i <= game.Count; ++i)
                record << (flags.Asked[i] ? std::to_string(flags.Answer[i]) : "-") << (i < game.Count ? ' ' : '\n');
        }
        record << "game " << g << ':';
        for (int i = 1; i <= game.Count; ++i) record << ' ' << game.Player[i].Points;
        record << '\n';
    }
    record << "report: " << OutsideReport() << '\n';
    return 0;
}

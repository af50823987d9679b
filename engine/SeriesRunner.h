#pragma once
// The one series runner: seeding, the guard, the seats, the games and the result log, in
// the order of draws every program that plays series shares (arena, arena-eval, the
// league, the replay recorder). What a program adds (screen, show, records, reports) it
// adds through the hooks; the runner itself has no screen, sound or system calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Rules.h"

constexpr int GamesPerSeries = 74;

struct TSeriesPlan {
    std::uint64_t Seed = 0;
    int Games = GamesPerSeries;
    std::string LogPath; // the result log; empty: none is written
};

class TSeriesHooks {
public:
    virtual ~TSeriesHooks() = default;
    // The series' seed, before anything else.
    virtual void SeriesSeeded(std::uint64_t /*seed*/) {}
    // Before the registrations are committed: a seat can still be replaced here.
    virtual void SeatPlayers() {}
    // The seats are committed (names known); the log header is not written yet.
    virtual void SeriesStarting(TGameData&) {}
    // The log header is written; the first game is next.
    virtual void GamesStarting(TGameData&) {}
    // Game g is prepared: maze, beans and seats in place, nothing moved yet.
    virtual void GameStarted(TGameData&, int /*g*/) {}
    // A turn was played; false ends the game here.
    virtual bool TurnPlayed(TGameData&, int /*g*/, int /*turn*/, const TTurnFlags&) { return true; }
    // Game g is over; its log entry follows.
    virtual void GameEnded(TGameData&, int /*g*/) {}
    // The final results are written.
    virtual void SeriesEnded(TGameData&) {}
};

// Plays a whole series with the registrations made so far (not yet committed). The guard
// is unlocked on return. The magic never leaves the runner.
void PlaySeededSeries(const TSeriesPlan& plan, TSeriesHooks& hooks);

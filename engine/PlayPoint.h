#pragma once
// Where the series stands while a bot's code runs: the seat asked, the game and the turn
// (0: before the game's first turn), and a count of the calls into bots. A process whose
// bot crashes or never returns reads it to say where; lock-free words, so that a signal
// handler or a watchdog thread may read them at any moment.
#include <atomic>

struct TPlayPoint {
    std::atomic<int> Seat{0}; // 0: no bot code runs now
    std::atomic<int> Game{0};
    std::atomic<int> Turn{0};
    std::atomic<unsigned> Calls{0};

    // Plain stores: one writer, and a bot's move must not pay for a locked instruction.
    void Enter(int seat)
    {
        Calls.store(Calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        Seat.store(seat, std::memory_order_relaxed);
    }
    void Leave() { Seat.store(0, std::memory_order_relaxed); }
};

extern TPlayPoint PlayPoint;

#pragma once
// arena's word on a bot that fails the show: a crash signal in its code, an exception out
// of it, or (with ARENA_MOVE_SECONDS set) a move that never returns. One line on standard
// error names the seat, bot, game and turn and the command that shows that turn in the
// viewer; the terminal is restored and the program ends as it would have without it.
// Without ARENA_MOVE_SECONDS nothing watches the time: a bot stopped in a debugger must not
// be ended, and a show that stands still is seen.
#include <cstdint>

#include "engine/SeriesRunner.h"

class TBotFaultNote : public TSeriesHooks {
public:
    void SeriesSeeded(std::uint64_t seed) override { seed_ = seed; }
    // After the show has taken the terminal: its handlers are the ones handed the crash.
    void SeriesStarting(TGameData& game) override;

private:
    std::uint64_t seed_ = 0;
};

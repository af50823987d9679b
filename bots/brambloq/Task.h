#pragma once
// The tasks on The Brambloq's stack. A task is run once and released; one that goes on
// pushes a copy of itself, so a path, or the standing exploration, survives the turn.
#include <cstdint>
#include <memory>

namespace brambloq {

enum TTaskKind : std::int16_t {
    IdleTask = 1,    // stays; never reached while Explore sits above it
    ObserveTask = 2, // merges the view into Memory
    PathTask = 3,    // takes the next step of a planned path
    ExploreTask = 4, // heads for a corner of the view now and then, else a random step
    DigTask = 5,     // opens the first wall next to the bot
};

class TTask {
public:
    explicit TTask(std::int16_t kind);
    TTask(const TTask& other);
    TTask& operator=(const TTask&) = delete;
    virtual ~TTask();

    virtual std::unique_ptr<TTask> Clone() const;

    std::int16_t TaskKind;

    // Tasks alive at this moment, so tests can tell that every one is released.
    static int Live();
};

class TPathTask : public TTask {
public:
    static constexpr int MaxSteps = 128;

    TPathTask();
    std::unique_ptr<TTask> Clone() const override;

    std::int16_t TargetX = 0, TargetY = 0;
    std::int16_t Steps[MaxSteps + 1] = {}; // 1..Length: direction of each step
    std::int16_t Length = 0;               // 0 when no path was found
    std::int16_t Next = 1;                 // number of the next step to take
    bool ForBean = false;                  // leads to a bean found in view
    bool Exploring = false;                // leads to a corner of the view
    bool Planned = false;                  // Steps hold for the current position
};

} // namespace brambloq

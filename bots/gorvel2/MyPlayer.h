#pragma once
// A hunter of the gorvel2 team. Four of them sit in seats 5 to 8 and share the unit's
// memory (HuntMemory.h): each chases the contestant seen in this or the previous turn
// that lies nearest to its reference point, walks towards random goals when there is
// none, and takes a random free step when no path exists.
#include <cstdint>

#include "player/DefaultPlayer.h"
#include "player/View.h"

namespace gorvel2 {

class TMyPlayer : public TDefaultPlayer {
public:
    std::int32_t Turn = 0;     // MakeMove calls in the current game
    std::int32_t Number = 0;   // seat number given by InitGame (5..8)
    bool Wandering = false;    // following a random goal cell
    std::int32_t GoalX = 0;
    std::int32_t GoalY = 0;

    TMyPlayer();

    // Resets Turn and remembers the seat; seats 5, 6 and 7 also reset the shared
    // reference points, sightings and map, so the team relies on sitting in seats 5 to 8.
    void InitGame(std::int16_t n) override;
    void Born(TView view) override;
    void Eaten(TView view) override;
    // Answers only 0 (stay) or a step 1..4.
    void MakeMove(TView view, std::int16_t& move) override;

    // Move code of the first step of a shortest path through the cells Plan does not
    // block, or 0 when there is none or the two cells are the same.
    std::int16_t FindShortestPath(std::int16_t fromX, std::int16_t fromY, std::int16_t toX, std::int16_t toY);

private:
    void RecordWindow(const TView& view);
    int ChooseQuarry() const;
    void DrawGoal();
    std::int16_t RandomStep(const TView& view);
};

} // namespace gorvel2

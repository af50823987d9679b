#pragma once
// Zentrax scores the four neighbours from its 5 x 5 view alone: beans attract, hunters
// and bad beans repel, and hunters and good beans pass halved values on to the open
// cells around them. It steps to the best neighbour, or opens a wall there with a brick.
// The scoring reads the presence flags of seats 1, 3 and 4 as rivals, so the bot must
// sit in seat 2.
#include <cstdint>

#include "player/DefaultPlayer.h"

// Scores of the four neighbours after the brick cost and the turning-back penalty.
struct TZentraxScores {
    std::int16_t Up, Down, Right, Left;
};

class TZentraxPlayer : public TDefaultPlayer {
public:
    static constexpr int VisitColumns = 35; // board columns 0..34, all a view can reach
    static constexpr int VisitRows = 29;    // board rows 0..28

    std::int16_t LastMove = 0;
    // Decaying visit count: +80 for the cell stood on each turn, -1 per turn for every entry.
    std::int16_t Visits[VisitColumns][VisitRows] = {};
    // This turn's cells, [dx + 2][dy + 2]; a wall neighbour is opened here while it is scored.
    std::int32_t Window[5][5] = {};
    std::int16_t BrickPenalty = -800;

    TZentraxPlayer();

    void InitGame(std::int16_t n) override;
    void Born(TView view) override;
    void Eaten(TView view) override;
    void MakeMove(TView view, std::int16_t& move) override;

    // Steps 1 to 4 of a turn: the brick cost, the four neighbour scores and the penalty
    // on the way back. Changes nothing but Window and BrickPenalty.
    TZentraxScores Score(const TView& view);

private:
    std::int16_t Evaluate(const TView& view, int di, int dj) const;
};

// Value of a cell word for a bot with the given effects; spreads tells whether the
// value passes on to the cells around it.
std::int16_t CellValue(std::int32_t w, std::int16_t voracious, std::int16_t invisible, bool& spreads);

// The move code of the best score; ties go right over left over down over up. A step
// onto a wall (wall flag in cells) becomes the brick action towards it.
std::int16_t ChooseMove(const TZentraxScores& scores, const TView& view);

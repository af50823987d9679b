#include "bots/zentrax/ZentraxPlayer.h"

#include "player/CellWord.h"
#include "player/View.h"

std::int16_t ChooseMove(const TZentraxScores& s, const TView& view)
{
    // Tested in the order up, down, left, right; a later best replaces an earlier one.
    struct Candidate { std::int16_t score; std::int16_t move; };
    const Candidate order[4] = {{s.Up, MoveUp}, {s.Down, MoveDown}, {s.Left, MoveLeft}, {s.Right, MoveRight}};
    std::int16_t move = 0;
    for (const Candidate& c : order) {
        bool best = true;
        for (const Candidate& other : order)
            if (other.score > c.score) best = false;
        if (best) move = c.move;
    }
    if (move != 0 && (view.At(StepDX(move), StepDY(move)) & WallFlag)) move = static_cast<std::int16_t>(move + 4);
    return move;
}

/*
 * Runs a turn of the bot from view to move code. Score copies the view into Window and rates the
 * four neighbours, ChooseMove picks one, and after that LastMove and Visits are updated, so
 * scoring sees the state left by earlier turns. Born clears both.
 */
#include "bots/zentrax/ZentraxPlayer.h"

#include <string>

#include "bots/zentrax/Saturate.h"
#include "player/CellWord.h"
#include "player/Console.h"

TZentraxPlayer::TZentraxPlayer()
{
    Name = "Zentrax";
    Message = "";
}

void TZentraxPlayer::InitGame(std::int16_t n) { (void)n; }

void TZentraxPlayer::Born(TView view)
{
    ConsoleWriteAt(1, 24, "Born at " + std::to_string(view.X) + "," + std::to_string(view.Y) + "     ");
    LastMove = 0;
    for (auto& column : Visits)
        for (auto& v : column) v = 0;
}

void TZentraxPlayer::Eaten(TView view) { (void)view; }

TZentraxScores TZentraxPlayer::Score(const TView& view)
{
    // The fewer bricks are left, the dearer one is: 4 give -200, 1 gives -800. The test also keeps
    // zero out of the division.
    BrickPenalty = static_cast<std::int16_t>(view.Bricks > 0 ? -800 / view.Bricks : -800);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) Window[i][j] = view.Cells[i][j];

    auto score = [&](int dx, int dy) -> std::int16_t {
        std::int32_t& c = Window[dx + 2][dy + 2];
        if (!(c & WallFlag)) return Evaluate(view, dx, dy);
        if (view.Bricks <= 0) return -7000;
        // A wall is worth what lies behind it once opened, less the cost of a brick.
        c &= ~WallFlag;
        std::int16_t s = Saturate16(std::int32_t(Evaluate(view, dx, dy)) + BrickPenalty);
        // Put back so that the remaining neighbours are scored with this wall closed.
        c |= WallFlag;
        return s;
    };
    TZentraxScores s{};
    s.Up = score(0, -1);
    s.Down = score(0, 1);
    s.Right = score(1, 0);
    s.Left = score(-1, 0);

    // Turning straight back costs 100.
    switch (LastMove) {
    case MoveUp: s.Down = Saturate16(s.Down - 100); break;
    case MoveRight: s.Left = Saturate16(s.Left - 100); break;
    case MoveDown: s.Up = Saturate16(s.Up - 100); break;
    case MoveLeft: s.Right = Saturate16(s.Right - 100); break;
    default: break;
    }
    return s;
}

void TZentraxPlayer::MakeMove(TView view, std::int16_t& move)
{
    move = 0;
    const TZentraxScores s = Score(view);
    move = ChooseMove(s, view);
    LastMove = move;

    // With the decrement below, a first visit leaves 79, which Evaluate's division by 80 turns
    // into no cost; returning two turns later leaves 157, a cost of 100.
    if (view.X >= 0 && view.X < VisitColumns && view.Y >= 0 && view.Y < VisitRows)
        Visits[view.X][view.Y] = Saturate16(std::int32_t(Visits[view.X][view.Y]) + 80);
    for (auto& column : Visits)
        for (auto& v : column)
            if (v != 0) --v;
}

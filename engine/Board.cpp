/*
 * Builds the maze and fills it with beans and players by drawing random cells until one fits.
 * GenerateMaze leaves a reachable mark on the cells of the region it accepted, and PlacePlayer
 * relies on that mark, so the maze must come first. Walls, marks, beans and occupants share one
 * word per cell, which is why they are set with |= and tested with masks.
 */
#include "engine/Board.h"

#include <cstdio>

#include "engine/PlayPoint.h"
#include "engine/RedrawList.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/View.h"

namespace {

constexpr int MaxBeanTries = 1000;

bool InFrame(int x, int y) { return x >= FrameMinX && x <= FrameMaxX && y >= FrameMinY && y <= FrameMaxY; }

// Marks every cell reachable from (sx, sy) and returns how many the frame holds.
int MarkReachable(TBoard& board, int sx, int sy)
{
    struct Cell { int x, y; };
    // A cell is marked before it is queued and so enters at most once; the queue needs no more
    // slots than the frame has cells.
    Cell queue[FrameCells];
    int head = 0, tail = 0;
    board(sx, sy) |= ReachableMark;
    queue[tail++] = {sx, sy};
    static constexpr int Dx[4] = {-1, 0, 0, 1};
    static constexpr int Dy[4] = {0, -1, 1, 0};
    while (head < tail) {
        Cell c = queue[head++];
        for (int k = 0; k < 4; ++k) {
            int nx = c.x + Dx[k], ny = c.y + Dy[k];
            if (!InFrame(nx, ny)) continue;
            TCellWord& w = board(nx, ny);
            if ((w & ReachableMark) || (w & WallFlag)) continue;
            w |= ReachableMark;
            queue[tail++] = {nx, ny};
        }
    }
    int count = 0;
    for (int x = FrameMinX; x <= FrameMaxX; ++x)
        for (int y = FrameMinY; y <= FrameMaxY; ++y)
            if (board(x, y) & ReachableMark) ++count;
    return count;
}

} // namespace

void GenerateMaze(TGameData& game)
{
    TBoard& board = game.Board;
    // The attempts below clear only the field, so cells outside it remain walls.
    for (int x = BoardMinX; x <= BoardMaxX; ++x)
        for (int y = BoardMinY; y <= BoardMaxY; ++y) board(x, y) = WallFlag;
    for (;;) {
        std::fputs(".", stdout);
        std::fflush(stdout);
        // Also wipes the reachable marks of a rejected attempt, which would otherwise stop the
        // next search and inflate its count.
        for (int x = FieldMinX; x <= FieldMaxX; ++x)
            for (int y = FieldMinY; y <= FieldMaxY; ++y) board(x, y) = 0;
        for (int i = 0; i < MazeWalls; ++i) {
            int x = Random(33) + 1;
            int y = Random(27) + 1;
            // The same cell may be drawn twice, so a maze can have fewer than MazeWalls walls
            // here.
            board(x, y) = WallFlag;
        }
        int sx = -1, sy = -1; // the free cell met last in the row-by-row scan
        for (int y = FieldMinY; y <= FieldMaxY; ++y)
            for (int x = FieldMinX; x <= FieldMaxX; ++x)
                if (!(board(x, y) & WallFlag)) { sx = x; sy = y; }
        if (sx < 0) continue; // a field of walls only: nothing can be reached
        if (MarkReachable(board, sx, sy) >= MinReachable) return;
    }
}

TCellWord ChooseBeanKind(bool question)
{
    // The first matching limit wins, so each line covers the values from the limit before it: 45
    // gives a question bean, or a golden one when question is false.
    int r = Random(100);
    if (r < 40) return GoldenBean;
    if (r < 50) return question ? QuestionBean : GoldenBean;
    if (r < 60) return VoraciousBean;
    if (r < 70) return BrickBean;
    if (r < 80) return ConfusionBean;
    if (r < 90) return InvisibilityBean;
    return StickBean;
}

void PlaceBeans(TGameData& game, int n)
{
    for (int b = 0; b < n; ++b) {
        int tries = 0;
        int x, y;
        for (;;) {
            x = Random(33) + 1;
            y = Random(27) + 1;
            // Tested before the cell is, so the loop ends even on a full board.
            if (tries > MaxBeanTries) break; // after 1001 rejected cells take this one
            ++tries;
            TCellWord w = game.Board(x, y);
            if (!(w & WallFlag) && !(w & BeanMask) && !(w & OccupantMask)) break;
        }
        game.Board(x, y) |= ChooseBeanKind(true);
        Redraw.Add(RedrawDraw, x, y);
    }
}

void PlacePlayer(TGameData& game, int seat, std::string_view magic)
{
    int x, y;
    for (;;) {
        x = Random(33) + 1;
        y = Random(27) + 1;
        TCellWord w = game.Board(x, y);
        // There is no limit on tries: a reachable cell without wall, bean or occupant must exist.
        if (!(w & (OccupantMask | BeanMask | WallFlag)) && (w & ReachableMark)) break;
    }
    TPlayerRec& p = game.Player[seat];
    game.Board(x, y) |= SeatMark(seat);
    p.X = static_cast<std::int16_t>(x);
    p.Y = static_cast<std::int16_t>(y);
    p.Facing = 0;
    // Built after the seat mark, position and facing are set, so that Born gets a view of the
    // player in place.
    TView view = BuildView(game, seat);
    LockOrStop(magic);
    PlayPoint.Enter(seat);
    p.Bot->Born(view);
    PlayPoint.Leave();
    UnlockOrStop(magic);
}

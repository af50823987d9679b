/*
 * Resolves a turn on the board: the codes in Move become catches, steps, eaten beans, brick
 * changes and lost lives. Each numbered pass finishes for all seats before the next begins,
 * because later passes read the positions, marks and flags that earlier ones left. The flags must
 * arrive reset, since ResolveTurn clears FreeToMove but never sets it. Chance enters through
 * TTurnChance alone, so a live game and a replay run the same passes.
 */
#include "engine/Rules.h"

#include "engine/Board.h"
#include "engine/RedrawList.h"

namespace {

bool InGame(const TPlayerRec& p) { return p.Lives > 0; }
bool IsVoracious(const TPlayerRec& p) { return p.Voracious > 0; }
// Accepts x from 2 to 32 and y from 2 to 26; the brick actions use it, so no brick can change a
// cell outside that range.
bool InField(int x, int y) { return x > 1 && x < 33 && y > 1 && y < 27; }

// Applies the beans of the cell under contestant p; returns the number of effects.
int EatBeans(TGameData& game, TPlayerRec& p, int seat, TTurnFlags& flags, TTurnChance& chance)
{
    TCellWord c = game.Board(p.X, p.Y);
    if (c & QuestionBean) { // the pick goes into this copy only
        flags.QuestionKind[seat] = chance.QuestionKind(seat);
        c |= flags.QuestionKind[seat];
    }
    flags.BeansEaten[seat] = c & BeanMask;
    int eaten = 0;
    if (c & GoldenBean) { p.Points += GoldenPoints; ++eaten; }
    // Effects add up: a seat with 3 voracious turns left that eats another such bean has 10.
    if (c & VoraciousBean) { p.Voracious += EffectTurns; ++eaten; }
    if (c & BrickBean) { p.Bricks += 1; ++eaten; }
    if (c & ConfusionBean) { p.Confused += EffectTurns; ++eaten; }
    if (c & InvisibilityBean) { p.Invisible += EffectTurns; ++eaten; }
    if (c & StickBean) { p.Points += StickPoints; ++eaten; }
    game.Board(p.X, p.Y) &= ~BeanMask;
    return eaten;
}

// The live game: the chance outcomes come from the generator, and a re-placed seat's bot
// hears of it through Born.
class TDrawnChance : public TTurnChance {
public:
    // Keeps only a view, so the string behind magic must outlive this object.
    explicit TDrawnChance(std::string_view magic) : magic_(magic) {}
    TCellWord QuestionKind(int) override { return ChooseBeanKind(false); }
    void PlaceAgain(TGameData& game, int seat) override { PlacePlayer(game, seat, magic_); }

private:
    std::string_view magic_;
};

} // namespace

void StartGameSettings(TPlayerRec& seat)
{
    seat.Lives = StartLives;
    seat.Voracious = seat.Confused = seat.Invisible = seat.Bricks = 0;
}

void StartTurn(TGameData& game)
{
    // Hunters sit from seat 5 up; with fewer seats the loop does nothing. The refresh makes good
    // the life lost in step 7 and the turn counted off in step 8.
    for (int i = 5; i <= game.Count; ++i) {
        game.Player[i].Lives = HunterLives;
        game.Player[i].Voracious = HunterVoracious;
    }
}

int ResolveTurn(TGameData& game, TTurnFlags& flags, std::string_view magic)
{
    TDrawnChance chance(magic);
    return ResolveTurn(game, flags, chance);
}

int ResolveTurn(TGameData& game, TTurnFlags& flags, TTurnChance& chance)
{
    const int count = game.Count;
    TBoard& board = game.Board;
    int eatenBeans = 0;

    // 1. Blocking and head-on catches.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (!InGame(p)) continue;
        int dx = StepDX(p.Move), dy = StepDY(p.Move);
        if (dx == 0 && dy == 0) continue;
        int tx = p.X + dx, ty = p.Y + dy;
        if (board(tx, ty) & WallFlag) flags.FreeToMove[i] = false;
        if (board(tx, ty) & OccupantMask) {
            for (int j = 1; j <= count; ++j) {
                const TPlayerRec& q = game.Player[j];
                if (j == i || !InGame(q) || q.X != tx || q.Y != ty) continue;
                // Two figures that swap cells never share one, so step 6 would miss them. With i
                // at x 10 stepping to 11 and j at 11 stepping to 10, a voracious j eats i here;
                // the opposite case is tested when the outer loop reaches j.
                if (!IsVoracious(q) || q.Move != OppositeMove(p.Move)) continue;
                // A hunter does not eat a voracious seat, but a voracious contestant can eat the
                // hunter.
                if (IsHunterSeat(j) && IsVoracious(p)) continue;
                flags.Eaten[i] = true;
                flags.EatenBy[i] = static_cast<std::int8_t>(j);
            }
        }
    }

    // 2. Lift the figures.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (!InGame(p)) continue;
        // The mark must come off while X and Y still name the old cell; step 3 overwrites them.
        board(p.X, p.Y) &= ~SeatMark(i);
        Redraw.Add(RedrawErase, p.X, p.Y);
    }

    // 3. Move and eat beans.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        // A blocked or caught seat keeps its cell and eats nothing there.
        if (!InGame(p) || !flags.FreeToMove[i] || flags.Eaten[i]) continue;
        int oldX = p.X, oldY = p.Y;
        // A seat that stands still gets this far too: Stepped stays false, yet a contestant eats
        // the beans under it.
        flags.Stepped[i] = StepDX(p.Move) != 0 || StepDY(p.Move) != 0;
        p.X = static_cast<std::int16_t>(p.X + StepDX(p.Move));
        p.Y = static_cast<std::int16_t>(p.Y + StepDY(p.Move));
        // Seats move in number order, so when two contestants enter the same cell the lower number
        // takes the beans and the other finds none.
        if (IsHunterSeat(i))
            Redraw.Add(RedrawDraw, oldX, oldY); // hunters leave beans where they are
        else
            eatenBeans += EatBeans(game, p, i, flags, chance);
    }

    // 4. Put the figures down.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (!InGame(p)) continue;
        board(p.X, p.Y) |= SeatMark(i);
        Redraw.Add(RedrawDraw, p.X, p.Y);
    }

    // 5. Brick actions, also by seats out of the game.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (p.Move < 5 || p.Move > 8) continue;
        // Codes 5 to 8 act on the neighbouring cell in directions 1 to 4; code 7, for example,
        // uses direction 3.
        int dir = p.Move - 4;
        int tx = p.X + StepDX(static_cast<std::int16_t>(dir));
        int ty = p.Y + StepDY(static_cast<std::int16_t>(dir));
        // The marks from step 4 are already down, so no wall is built on a figure that has just
        // moved there.
        if ((board(tx, ty) & OccupantMask) || !InField(tx, ty) || p.Bricks == 0) continue;
        // Removing a wall costs a brick just as building one does.
        p.Bricks = static_cast<std::int16_t>(p.Bricks - 1);
        flags.Brick[i] = (board(tx, ty) & WallFlag) ? -1 : +1;
        // The whole word is replaced, so a new wall destroys the beans in the cell and a removed
        // one leaves it empty. Brick is set first because this line overwrites the flag it reads.
        board(tx, ty) = (board(tx, ty) & WallFlag) ? 0 : WallFlag;
        Redraw.Add(RedrawWall, tx, ty);
    }

    // 6. Catches on a shared cell.
    for (int i = 1; i <= count; ++i) {
        const TPlayerRec& p = game.Player[i];
        if (!InGame(p) || !IsVoracious(p)) continue;
        for (int j = 1; j <= count; ++j) {
            const TPlayerRec& q = game.Player[j];
            if (j == i || !InGame(q) || q.X != p.X || q.Y != p.Y) continue;
            // Two voracious contestants on one cell eat each other, while hunters leave each other
            // alone as long as they are voracious. With several eaters here, EatenBy keeps the
            // highest seat number.
            if (IsHunterSeat(i) && IsVoracious(q)) continue;
            flags.Eaten[j] = true;
            flags.EatenBy[j] = static_cast<std::int8_t>(i);
        }
    }

    // 7. Losing a life.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (!InGame(p) || !flags.Eaten[i]) continue;
        board(p.X, p.Y) &= ~SeatMark(i);
        Redraw.Add(RedrawErase, p.X, p.Y);
        // Another figure, such as the eater, may stand on the cell and must be drawn again after
        // the erase.
        if (board(p.X, p.Y) & OccupantMask) Redraw.Add(RedrawDraw, p.X, p.Y);
        // One life goes however many seats caught this one, since Eaten is only a flag.
        p.Lives = static_cast<std::int16_t>(p.Lives - 1);
        if (p.Lives > 0) {
            chance.PlaceAgain(game, i);
            Redraw.Add(RedrawDraw, p.X, p.Y);
        }
    }

    // 8. Counters; bricks do not run down.
    for (int i = 1; i <= count; ++i) {
        TPlayerRec& p = game.Player[i];
        if (!InGame(p)) continue;
        // Voracity eaten in step 3 already works in step 6 and loses its first turn here, so 7
        // becomes 6.
        if (p.Voracious > 0) --p.Voracious;
        if (p.Confused > 0) --p.Confused;
        if (p.Invisible > 0) --p.Invisible;
    }
    return eatenBeans;
}

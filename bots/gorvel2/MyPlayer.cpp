#include "bots/gorvel2/MyPlayer.h"

#include <cstdlib>

#include "bots/gorvel2/HuntMemory.h"
#include "player/Random.h"

namespace gorvel2 {

namespace {

constexpr int CentreX = 16, CentreY = 13;
constexpr int RandomStepPasses = 101;
constexpr std::int32_t NoSighting = -2;

} // namespace

TMyPlayer::TMyPlayer()
{
    Name = "myGor-Vel 1.247";
    Message = "";
}

void TMyPlayer::InitGame(std::int16_t n)
{
    Turn = 0;
    Number = n;
    if (n == 5)
        for (TSighting& w : We) { w.CellX = CentreX; w.CellY = CentreY; }
    if (n == 6)
        for (TSighting& s : LastSaw) s = {NoSighting, NoSighting, NoSighting};
    if (n == 7)
        for (int x = TBoardTable::MinX; x <= TBoardTable::MaxX; ++x)
            for (int y = TBoardTable::MinY; y <= TBoardTable::MaxY; ++y)
                Plan(x, y) = InArea(x, y) ? 0 : -1;
}

void TMyPlayer::Born(TView) { Wandering = false; }

void TMyPlayer::Eaten(TView) {}

// Merges the window into the shared map and sightings, so that members asked later in
// the same turn already know what this one saw.
void TMyPlayer::RecordWindow(const TView& view)
{
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int x = view.X + dx, y = view.Y + dy;
            if (!TBoardTable::Contains(x, y)) continue; // never happens on a real board
            const TCellWord w = view.At(dx, dy);
            Plan(x, y) = (w & WallFlag) ? -Turn : Turn;
            for (int k = 1; k <= 4; ++k)
                if (w & PresenceFlag(k)) LastSaw[k - 1] = {Turn, x, y};
        }
    }
}

// The contestant seen in this or the previous turn nearest to this member's reference
// point; ties go to the lower seat. 0 when none qualifies.
int TMyPlayer::ChooseQuarry() const
{
    // Outside seats 5..8 the member measures from the first reference point.
    const TSighting& r = We[(Number >= 5 && Number <= 8) ? Number - 5 : 0];
    std::int32_t best = 2147483647;
    int q = 0;
    for (int k = 1; k <= 4; ++k) {
        const TSighting& s = LastSaw[k - 1];
        if (Turn - s.Time > 1) continue;
        const std::int32_t d = std::abs(s.CellX - r.CellX) + std::abs(s.CellY - r.CellY);
        if (d < best) { best = d; q = k; }
    }
    return q;
}

// Goals lie in the hunting area and may be walls or cells nobody has seen yet.
void TMyPlayer::DrawGoal()
{
    GoalX = Random(33) + 1;
    GoalY = Random(27) + 1;
}

// Each pass draws random(7) for every open neighbour (up, right, down, left) and takes
// the last one that drew 1; a member walled in on all four sides draws nothing.
std::int16_t TMyPlayer::RandomStep(const TView& view)
{
    static constexpr int DX[4] = {0, 1, 0, -1};
    static constexpr int DY[4] = {-1, 0, 1, 0};
    std::int16_t move = 0;
    for (int pass = 0; move == 0 && pass < RandomStepPasses; ++pass)
        for (int k = 0; k < 4; ++k)
            if (!(view.At(DX[k], DY[k]) & WallFlag) && Random(7) == 1) move = static_cast<std::int16_t>(k + 1);
    return move;
}

void TMyPlayer::MakeMove(TView view, std::int16_t& move)
{
    Turn = Turn + 1;
    move = 0;
    const std::int16_t mx = view.X, my = view.Y;
    RecordWindow(view);

    const int q = ChooseQuarry();
    if (q > 0) {
        Wandering = false;
        const TSighting& s = LastSaw[q - 1];
        move = FindShortestPath(mx, my, static_cast<std::int16_t>(s.CellX), static_cast<std::int16_t>(s.CellY));
        if (move != 0) return;
    }

    if (Wandering) {
        const bool goalBlocked = TBoardTable::Contains(GoalX, GoalY) && Sgn(Plan(GoalX, GoalY)) == -1;
        if ((mx == GoalX && my == GoalY) || goalBlocked) DrawGoal();
        move = FindShortestPath(mx, my, static_cast<std::int16_t>(GoalX), static_cast<std::int16_t>(GoalY));
        if (move != 0) return;
        DrawGoal(); // unreachable: a new goal for the next turn, a random step now
    } else {
        Wandering = true;
        DrawGoal();
        move = FindShortestPath(mx, my, static_cast<std::int16_t>(GoalX), static_cast<std::int16_t>(GoalY));
        if (move != 0) return;
        // An unreachable fresh goal stays; the next turn searches for it again.
    }
    move = RandomStep(view);
}

} // namespace gorvel2

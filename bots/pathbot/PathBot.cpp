#include "bots/pathbot/PathBot.h"

#include "bots/pathbot/Bricking.h"
#include "bots/pathbot/Directions.h"
#include "bots/pathbot/Forbidden.h"
#include "bots/pathbot/LocalPath.h"
#include "bots/pathbot/Navigation.h"
#include "bots/pathbot/Rand.h"

namespace pathbot {

std::int32_t isBricking = 0;
std::int32_t brickingDir = 0;

namespace {

// A local path must score above this to beat navigation: one golden bean does, a single
// brick or invisibility bean does not.
constexpr int LocalPathWins = 2;

// Bean flags avoided by the four navigation attempts: all bad beans, then the question
// mark is given up, then the stick bean, then the confusion bean.
constexpr std::int32_t AvoidMasks[4][3] = {
    {ConfusionBean, StickBean, QuestionBean},
    {ConfusionBean, StickBean, 0},
    {ConfusionBean, 0, 0},
    {0, 0, 0},
};

// With probability 1/3 the cell in direction k is forbidden for the next decision, so a
// step that did not happen is not tried again at once. One draw of rand per decision.
void MaybeForbid(const TView& view, int k)
{
    nForbiddenMove = 0;
    if (Rand() % 3 == 0) AddForbidden(view.X + d[k].X, view.Y + d[k].Y);
}

void ForbidHunters(const TView& view)
{
    for (int k = 0; k < 4; ++k) {
        const int x = view.X + d[k].X, y = view.Y + d[k].Y;
        if (InMap(x, y) && (view.At(d[k].X, d[k].Y) & HunterMark)) AddForbidden(x, y);
    }
}

// All four neighbours inside the map are walls; a neighbour outside the map does not count.
bool WalledIn(const TView& view)
{
    int walls = 0;
    for (int k = 0; k < 4; ++k) {
        const int x = view.X + d[k].X, y = view.Y + d[k].Y;
        if (InMap(x, y) && iWall[x][y] == 1) ++walls;
    }
    return walls == 4;
}

// Best first step of the window paths of 1, 2 and 3 steps; a depth whose best path starts
// on a forbidden cell is passed over, a deeper one must score strictly higher.
int BestLocalStep(const TView& view, int& best)
{
    best = -999;
    int step = 0;
    for (int depth = 1; depth <= 3; ++depth) {
        for (auto& column : saw)
            for (auto& s : column) s = 0;
        best_val = -99999;
        nbpath = nppath = path_val = 0;
        SearchPath(depth, 2, 2, view);
        const int k = bpath[0];
        if (best < best_val && !Forbidden(view.X + d[k].X, view.Y + d[k].Y)) {
            best = best_val;
            step = k;
        }
    }
    return step;
}

int Navigate(const TView& view)
{
    const TStep target = Nav_FindPoint(view);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) Nav_UpdateData(view); // drops the previous attempt's marks
        for (std::int32_t mask : AvoidMasks[attempt])
            if (mask != 0) Nav_MakeWall(view, mask);
        Nav_SetPoint(target.X, target.Y);
        int distance;
        const int m = Nav_GetNextMove(view, distance);
        const int k = Transform(m);
        MaybeForbid(view, k);
        if (m == 0) continue;
        if (view.Bricks > 1 && DoBrick(view.At(d[k].X, d[k].Y)) == 1) {
            isBricking = 1;
            brickingDir = m + 4;
            return brickingDir;
        }
        return m;
    }
    return 0;
}

int DecideMove(const TView& view)
{
    ++nTurn;
    Nav_UpdateData(view);

    if (isBricking) { // second half of a brick decision, whatever the view shows
        isBricking = 0;
        return brickingDir;
    }

    if (view.Voracious == 0) ForbidHunters(view);

    if (view.Bricks != 0 && WalledIn(view)) return Rand() % 4 + 5;

    int best;
    const int k = BestLocalStep(view, best);
    if (best > LocalPathWins) {
        MaybeForbid(view, k);
        return k + 1;
    }
    return Navigate(view);
}

} // namespace
} // namespace pathbot

extern "C" {

void cplayer_InitGame(int)
{
    // The forbidden cells and a brick action still due carry over into the new game.
    pathbot::nTurn = 0;
    pathbot::Nav_Reset();
}

void cplayer_Born(TView) {}

void cplayer_Eaten(TView) {}

int cplayer_MakeMove(TView view) { return pathbot::DecideMove(view); }

}

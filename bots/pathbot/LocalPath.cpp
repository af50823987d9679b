/*
 * Scores walks through the 5 x 5 view by the beans on them. SearchPath extends ppath and path_val
 * step by step, undoes each step on return, and copies a better walk to bpath. Nothing here resets
 * the counters, best_val or saw, so the caller prepares them before a search.
 */
#include "bots/pathbot/LocalPath.h"

#include "bots/pathbot/Directions.h"

namespace pathbot {

std::int32_t saw[5][5]{};
std::int32_t ppath[MaxPath]{};
std::int32_t nppath = 0;
std::int32_t path_val = 0;
std::int32_t bpath[MaxPath]{};
std::int32_t nbpath = 0;
std::int32_t best_val = 0;

int GetVal(std::int32_t cell)
{
    int v = 0;
    if (cell & GoldenBean) v += 5;
    if (cell & VoraciousBean) v += 5;
    if (cell & InvisibilityBean) v += 2;
    if (cell & BrickBean) v += 2;
    if (cell & StickBean) v -= 10;
    if (cell & ConfusionBean) v -= 15;
    if (cell & QuestionBean) v -= 3;
    return v;
}

void SearchPath(int depth, int i, int j, const TView& view)
{
    // Walks that get stuck before using up the depth never reach this point and are not scored.
    if (depth == 0) {
        // Strictly greater: the first of equal walks stays, and starting from 0 a walk worth 0 or
        // less is not stored.
        if (best_val < path_val) {
            best_val = path_val;
            nbpath = nppath;
            for (int n = 0; n < nppath; ++n) bpath[n] = ppath[n];
        }
        return;
    }
    if (nppath >= MaxPath) return; // deeper than the path store; never asked for
    for (int k = 0; k < 4; ++k) {
        const int ni = i + d[k].X, nj = j + d[k].Y;
        if (ni < 0 || ni > 4 || nj < 0 || nj > 4 || saw[ni][nj]) continue;
        const std::int32_t cell = view.Cells[ni][nj];
        if (cell & WallFlag) continue;
        saw[ni][nj] = 1;
        ppath[nppath++] = k;
        path_val += GetVal(cell);
        SearchPath(depth - 1, ni, nj, view);
        saw[ni][nj] = 0;
        --nppath;
        path_val -= GetVal(cell);
    }
}

} // namespace pathbot

#include "bots/zentrax/ZentraxPlayer.h"

#include "bots/zentrax/Saturate.h"
#include "player/CellWord.h"
#include "player/View.h"

// Every open cell of the window is a source. Its value reaches the cells of a
// breadth-first pass from it, halved from each cell taken to the next (in queue order,
// not by distance); a source that does not spread keeps its value to itself.
std::int16_t TZentraxPlayer::Evaluate(const TView& view, int di, int dj) const
{
    auto open = [&](int i, int j) {
        return i >= -2 && i <= 2 && j >= -2 && j <= 2 && !(Window[i + 2][j + 2] & WallFlag);
    };
    std::int16_t total[5][5] = {};

    for (int si = -2; si <= 2; ++si) {
        for (int sj = -2; sj <= 2; ++sj) {
            if (!open(si, sj)) continue;
            bool spreads = false;
            std::int32_t v = CellValue(Window[si + 2][sj + 2], view.Voracious, view.Invisible, spreads);
            const int bx = view.X + si, by = view.Y + sj;
            if (bx >= 0 && bx < VisitColumns && by >= 0 && by < VisitRows) v -= 100 * (Visits[bx][by] / 80);
            v = Saturate16(v);

            bool marked[5][5] = {};
            int queueI[25], queueJ[25];
            int head = 0, tail = 0;
            queueI[tail] = si; queueJ[tail] = sj; ++tail;
            marked[si + 2][sj + 2] = true;
            while (head < tail) {
                const int ci = queueI[head], cj = queueJ[head];
                ++head;
                std::int16_t& t = total[ci + 2][cj + 2];
                t = Saturate16(std::int32_t(t) + v);
                if (!spreads) v = 0;
                v /= 2;
                const int ni[4] = {ci + 1, ci - 1, ci, ci};
                const int nj[4] = {cj, cj, cj - 1, cj + 1};
                for (int k = 0; k < 4; ++k) {
                    if (!open(ni[k], nj[k]) || marked[ni[k] + 2][nj[k] + 2]) continue;
                    marked[ni[k] + 2][nj[k] + 2] = true;
                    queueI[tail] = ni[k]; queueJ[tail] = nj[k]; ++tail;
                }
            }
        }
    }
    return total[di + 2][dj + 2];
}

/*
 * Keeps a list of cells of which the first nForbiddenMove count, so zeroing that number empties
 * it. Duplicates are stored and use up room.
 */
#include "bots/pathbot/Forbidden.h"

namespace pathbot {

TStep iForbiddenMove[MaxForbidden]{};
std::int32_t nForbiddenMove = 0;

void AddForbidden(int x, int y)
{
    if (nForbiddenMove >= MaxForbidden) return;
    iForbiddenMove[nForbiddenMove] = {x, y};
    ++nForbiddenMove;
}

int Forbidden(int x, int y)
{
    for (int i = 0; i < nForbiddenMove; ++i)
        if (iForbiddenMove[i].X == x && iForbiddenMove[i].Y == y) return 1;
    return 0;
}

} // namespace pathbot

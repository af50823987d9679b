#include "replay/Viewer.h"

int RunViewer(TReplayCursor& cursor, int game, int turn)
{
    cursor.Seek(game, turn);
    return 0;
}

#include "replay/Frames.h"

#include <cstdio>

#include "replay/Overlay.h"
#include "screen/Display.h"

int WriteFrames(TReplayCursor& cursor, const std::vector<TFrameWish>& frames, const std::string& out, int overlay)
{
    for (const TFrameWish& wish : frames) {
        int index = -1;
        for (int g = 0; g < cursor.Games(); ++g)
            if (cursor.Replay().Games[g].Number == wish.Game) index = g;
        if (index < 0) {
            std::fprintf(stderr, "arena-replay: the replay holds no game %d\n", wish.Game);
            return 2;
        }
        const int turn = wish.Turn < 0 ? cursor.Turns(index) : wish.Turn;
        if (turn > cursor.Turns(index)) {
            std::fprintf(stderr, "arena-replay: game %d ends after turn %d\n", wish.Game, cursor.Turns(index));
            return 2;
        }
        cursor.Seek(index, turn);
        char name[64];
        std::snprintf(name, sizeof name, "/game-%02d-turn-%03d.png", wish.Game, turn);
        const std::string path = out + name;
        TOverlayScope shown(cursor, overlay);
        if (!SaveScreenshot(path)) {
            std::fprintf(stderr, "arena-replay: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return 0;
}

/*
 * Saves a picture for each wish in turn by finding the game's index from its number, seeking the
 * cursor there and writing the screen to a file, and stops at the first wish that fails, leaving
 * the earlier pictures in place.
 */
#include "replay/Frames.h"

#include <fmt/format.h>

#include "replay/Overlay.h"
#include "screen/Display.h"

std::optional<TError> WriteFrames(TReplayCursor& cursor, const std::vector<TFrameWish>& frames, const std::string& out,
                                  int overlay)
{
    for (const TFrameWish& wish : frames) {
        int index = -1;
        for (int g = 0; g < cursor.Games(); ++g)
            if (cursor.Replay().Games[g].Number == wish.Game) index = g;
        if (index < 0) return TError{fmt::format("the replay holds no game {}", wish.Game)};
        const int turn = wish.Turn < 0 ? cursor.Turns(index) : wish.Turn;
        if (turn > cursor.Turns(index)) return TError{fmt::format("game {} {} after turn {}", wish.Game,
                                                                   cursor.Replay().Games[index].Ended ? "ends" : "is cut short",
                                                                   cursor.Turns(index))};
        cursor.Seek(index, turn);
        const std::string path = fmt::format("{}/game-{:02}-turn-{:03}.png", out, wish.Game, turn);
        // Lives until the end of this pass, so it covers the saving and is gone before the next
        // Seek draws.
        TOverlayScope shown(cursor, overlay);
        if (!SaveScreenshot(path)) return TError{"cannot write " + path};
    }
    return std::nullopt;
}

#pragma once
// Frames of a replay as PNG pictures, for scripts and tests.
#include <optional>
#include <string>
#include <vector>

#include "front/Error.h"
#include "replay/Cursor.h"
#include "replay/Options.h"

// Writes <out>/game-GG-turn-TTT.png for each wish (the game's last turn for "end"), with a
// seat's overlay when overlay is 1..4. Refused when a wish names a game or turn the replay
// does not hold, or a picture cannot be written.
std::optional<TError> WriteFrames(TReplayCursor& cursor, const std::vector<TFrameWish>& frames, const std::string& out,
                                  int overlay);

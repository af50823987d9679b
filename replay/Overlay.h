#pragma once
// One contestant's overlay on the replay's screen: its 5 x 5 view, its last answer and its
// path over the last 20 turns. Drawn over the frame and taken away again, so that the
// frame underneath stays the one the live series showed.
#include <cstdint>
#include <memory>

#include "replay/Cursor.h"

class TOverlayScope {
public:
    // Draws seat's overlay (1..4; anything else: nothing).
    TOverlayScope(TReplayCursor& cursor, int seat);
    // Puts the frame back as it was.
    ~TOverlayScope();

private:
    std::unique_ptr<std::uint8_t[]> saved_;
};

// Text of a move code: "stay", "up", ..., "brick left", or the number.
const char* MoveName(int code);

#pragma once
// One contestant's overlay on the replay's screen: its 5 x 5 view, its last answer and its
// path over the last 20 turns. Drawn over the frame and taken away again, so that the
// frame underneath stays the one the live series showed.
#include <cstdint>
#include <memory>
#include <string>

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

// Text of a move code: "stay", "up", ..., "brick left", or "stay (no move)".
const char* MoveName(int code);

// What the overlay says of a seat's turn: its answer ("left", or why there was none, as
// "no answer (late)"; "-" when it was not asked), and the move carried out where that
// differs ("did up"; empty otherwise). The window, the frames and the page say the same.
struct TOverlayWords {
    std::string Answer;
    std::string Moved;
};
TOverlayWords OverlayWords(const TTurnFlags& flags, const TTurnRecord& record, int seat);

/*
 * Runs the replay window as a loop that shows the position, waits for a key or for the delay
 * between turns, and then either applies the key or steps on. The position lives in the cursor,
 * while TViewer holds whether it plays, the speed and the overlay seat. Apply changes these and
 * the cursor, and the next round shows the result.
 */
#include "replay/Viewer.h"

#include <string>

#include <fmt/format.h>

#include "front/ExitStatus.h"
#include "replay/Overlay.h"
#include "screen/Display.h"

namespace {

// Milliseconds between turns while playing, fastest first; Up and Down move along.
constexpr int Speeds[] = {0, 10, 25, 50, 100, 200, 400, 800};
constexpr int SpeedCount = sizeof Speeds / sizeof Speeds[0];
constexpr int StartSpeed = 4; // 100 ms, as the live series starts

class TViewer {
public:
    explicit TViewer(TReplayCursor& cursor) : cursor_(cursor) {}

    int Run(int game, int turn)
    {
        UseCursorKeys(true);
        cursor_.Seek(game, turn);
        for (;;) {
            ShowTitle();
            char key = 0;
            {
                // The overlay stays up while the program waits, and in an F12 screenshot.
                TOverlayScope shown(cursor_, overlay_);
                if (playing_) {
                    // The delay comes first and ReadKey is called only with a key waiting, so
                    // playback does not stop to wait for input.
                    Delay(Speeds[speed_]);
                    if (KeyPressed()) key = ReadKey();
                } else {
                    key = ReadKey();
                    if (key == 0) return ExitDone; // no key can ever come
                }
            }
            if (key == 'q' || key == 'Q' || key == 27) return ExitDone;
            // A key takes the place of that round's step. The cast keeps codes above 127 from
            // turning negative in the switch.
            if (key) Apply(static_cast<unsigned char>(key));
            else if (playing_ && !cursor_.Step()) playing_ = false; // the series' end
        }
    }

private:
    void Apply(unsigned char key)
    {
        const int g = cursor_.Game(), t = cursor_.Turn();
        switch (key) {
        case ' ':
            playing_ = !playing_;
            break;
        case KeyRight:
            playing_ = false;
            cursor_.Step();
            break;
        case KeyLeft:
            playing_ = false;
            // At turn 0 this goes to the last turn of the game before; at the very start nothing
            // moves.
            if (t > 0) cursor_.Seek(g, t - 1);
            else if (g > 0) cursor_.Seek(g - 1, cursor_.Turns(g - 1));
            break;
        case KeyUp:
            // A lower index is a shorter wait: from 4 to 3 is 100 to 50 ms.
            if (speed_ > 0) --speed_;
            break;
        case KeyDown:
            if (speed_ + 1 < SpeedCount) ++speed_;
            break;
        case KeyPageUp:
            // Goes to the previous game even from mid-game; in the first it rewinds to turn 0.
            // Playback is not paused.
            cursor_.Seek(g > 0 ? g - 1 : 0, 0);
            break;
        case KeyPageDown:
            if (g + 1 < cursor_.Games()) cursor_.Seek(g + 1, 0);
            break;
        case KeyHome:
            cursor_.Seek(g, 0);
            break;
        case KeyEnd:
            cursor_.Seek(g, cursor_.Turns(g));
            break;
        case '1': case '2': case '3': case '4':
            // The digit of the seat shown turns it off: with 2 up, '2' gives 0 and '3' gives 3.
            overlay_ = overlay_ == key - '0' ? 0 : key - '0';
            break;
        case '0':
            overlay_ = 0;
            break;
        default:
            break;
        }
    }

    // Where the replay stands, in the window's title: the screen shows only what the live
    // series showed.
    void ShowTitle()
    {
        const std::string title =
            fmt::format("arena-replay: game {} turn {}/{}{}, {}, {} ms{}", cursor_.GameNumber(), cursor_.Turn(),
                        cursor_.Turns(cursor_.Game()), cursor_.Replay().Games[cursor_.Game()].Ended ? "" : " (cut short)",
                        playing_ ? "playing" : "paused", Speeds[speed_],
                        overlay_ ? fmt::format(", seat {}", overlay_) : "");
        // Each round of the loop comes through here, so the window is told only when the text has
        // changed.
        if (title != title_) {
            title_ = title;
            SetScreenTitle(title_);
        }
    }

    TReplayCursor& cursor_;
    bool playing_ = false;
    int speed_ = StartSpeed;
    int overlay_ = 0;
    std::string title_;
};

} // namespace

int RunViewer(TReplayCursor& cursor, int game, int turn)
{
    TViewer viewer(cursor);
    return viewer.Run(game, turn);
}

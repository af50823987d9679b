#pragma once
// The replay in the window, stepping, seeking and with a seat's overlay.
#include "replay/Cursor.h"

// Shows the replay from game index `game` at `turn` until Q or the window closes; returns
// the exit status.
int RunViewer(TReplayCursor& cursor, int game, int turn);

#pragma once
// pathbot: a contestant with a flat interface of four unmangled entry points and all of
// its state at module level, so the process can hold one player of this kind only.
// The view arrives by value as the 116-byte TView record.
#include "player/View.h"

extern "C" {

// Start of a game: forgets the map and restarts the turn count; the number is not used.
void cplayer_InitGame(int number);
void cplayer_Born(TView view);
void cplayer_Eaten(TView view);
// The move code of this turn, 0 to 8.
int cplayer_MakeMove(TView view);

}

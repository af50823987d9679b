#pragma once
// A compiled player as an outside program: a main that constructs the player and calls
// ServePlayer turns any bot into a program for an outside seat.
#include "player/DefaultPlayer.h"

// Speaks the lines on the process's standard input and output: the player's name first,
// then InitGame, Born, Eaten and MakeMove for the engine's lines, one answer per "move".
// Standard output is kept for the answers alone: anything the player itself writes there
// goes to standard error. Returns 0 when the input ends.
int ServePlayer(TDefaultPlayer& player);

#pragma once
// Everything a bot module compiles against, and nothing more: the view and its cell words,
// the move codes, the base type, registration, the shared generator and the console.
// The guard, the state block and the seams of tests stay out of reach.
#include "player/CellWord.h"
#include "player/Console.h"
#include "player/DefaultPlayer.h"
#include "player/Register.h"
#include "player/Random.h"
#include "player/View.h"

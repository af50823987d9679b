#pragma once
// Test seams: start the guard or the registry over inside one process, as a fresh process
// would find them. The program itself initialises each module once.
#include "player/EngineOnly.h"

// Forgets the magic and seals GameData again; the block stays allocated.
void ReinitialiseGuard();

// Empties the registry and prints the size of TView again.
void ReinitialiseTypes();

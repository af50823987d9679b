#pragma once
// The guard keeps the state block away from bot code. GameData holds a sentinel until the
// main program proves its magic, nil while a bot operation runs, and the block otherwise.
#include "player/EngineOnly.h"

#include <string_view>

#include "player/GameData.h"

extern TGameData* GameData;

// Allocates the block and seals GameData. Runs first of all module initialisations, once per
// process: later calls change nothing, so nothing can empty the magic once it is set.
void InitGuard();

// Sets the magic once; fails when it is already set or GameData no longer holds the sentinel.
// An empty string leaves the magic empty but still succeeds.
bool SetMagic(std::string_view s);
// With the magic: GameData := the block.
bool Unlock(std::string_view s);
// With the magic: GameData := nil.
bool Lock(std::string_view s);

// True while GameData holds the sentinel (sealed or armed).
bool GuardSealed();

// The engine's Lock and Unlock around every bot operation. A refusal means the guard no
// longer holds the engine's magic, so the run stops with Fatal ("Validate failed!").
void LockOrStop(std::string_view magic);
void UnlockOrStop(std::string_view magic);

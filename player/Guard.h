#pragma once
// The guard keeps the state block away from bot code. GameData holds a sentinel until the
// main program proves its magic, nil while a bot operation runs, and the block otherwise.
#include <string_view>

#include "player/GameData.h"

extern TGameData* GameData;

// Allocates the block and seals GameData. Runs first of all module initialisations.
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

#pragma once
// The registry of players: bot units register their objects, the main program commits
// them into the seats once it holds the magic.
#include "player/EngineOnly.h"

#include <string_view>

#include "player/Register.h"

// Empties the registry and prints the size of TView. Runs right after InitGuard, once per
// process: later calls change nothing and print nothing.
void InitTypes();

// Copies the registered players into the seats of the block.
void CommitPlayers(std::string_view magic);

// Writes the message as one line on standard output and ends the program with status 0.
[[noreturn]] void Fatal(std::string_view message);

// Number of registrations so far, including any made after the commit.
int RegisteredCount();

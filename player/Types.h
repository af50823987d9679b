#pragma once
// The registry of players: bot units register their objects, the main program commits
// them into the seats once it holds the magic.
#include <string_view>

#include "player/DefaultPlayer.h"

// Empties the registry and prints the size of TView. Runs right after InitGuard.
void InitTypes();

// Registers a constructed player; its seat is its position in registration order.
// A ninth registration is fatal.
void RegisterPlayer(PDefaultPlayer p);

// Copies the registered players into the seats of the block.
void CommitPlayers(std::string_view magic);

// Writes the message as one line on standard output and ends the program with status 0.
[[noreturn]] void Fatal(std::string_view message);

// Number of registrations so far, including any made after the commit.
int RegisteredCount();

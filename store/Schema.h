#pragma once
// The tables of the contest and their version (PRAGMA user_version): a later version of
// the program adds to them on its first open of an older file.
#include "store/Database.h"

// The version of the tables this program makes.
constexpr int SchemaVersion = 1;

// Makes the tables on a new file, or brings an older file's up to SchemaVersion; refuses a
// file made by a newer program.
void PrepareSchema(TDatabase& db);

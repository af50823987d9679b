#pragma once
// The house entrants: the compiled bots that ship with the engine, ranked from the start,
// so a new version always has opponents for its validation series and the ladder plays
// from the first upload.
#include <cstdint>

class TDatabase;

// Adds the ones that are not there yet; a second start changes nothing.
void AddHouseEntrants(TDatabase& db, std::int64_t now);

#pragma once
// The result log "turnex.log": every run appends a header, one entry per game and the
// final results. The file is opened and closed for every block, so what was written
// survives an abnormal end of the run. It is only ever appended to, write-only.
#include <string>

#include "player/GameData.h"

inline const std::string LogFileName = "turnex.log";

// Header with the registered players. Creates the file when it is missing; never truncates.
void OpenLog(const TGameData& game, const std::string& path = LogFileName);

// "Game g" and the running totals of every seat.
void WriteGameEntry(const TGameData& game, int g, const std::string& path = LogFileName);

// "Final results:", one line per seat and an empty line.
void WriteFinalResults(const TGameData& game, const std::string& path = LogFileName);

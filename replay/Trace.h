#pragma once
// A replay as JSON lines for scripts: one object per event (answer, move, bean, lost life,
// brick, effect starting or ending), each with its game and turn. docs/replay.md lists them.
#include <cstdio>

#include "replay/ReplayFile.h"

// Every game (gameIndex < 0) or one. False when writing failed.
bool WriteTrace(const TReplay& replay, int gameIndex, std::FILE* out);

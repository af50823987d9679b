#pragma once
// What the series page needs to play a finished series: the data of arena-replay's --html
// page, made once per series and kept beside the replays. That page carries its data in an
// inline script, which the site's pages may not run, so the site serves the data as JSON
// and the same viewer module (replay/viewer.js) plays it: one index (names, sprites and the games'
// numbers and lengths) and one file per game (its frames and turn details), fetched when
// the viewer opens that game.
#include <string>

// Makes folder/index.json and folder/game-K.json (K from 0, in the replay's order) from the
// replay with the arena-replay program, unless the index is there already. The index is
// written last, so a folder with an index is whole. False with why when it cannot be made.
bool EnsureViewerData(const std::string& replayProgram, const std::string& replay, const std::string& folder, std::string& why);

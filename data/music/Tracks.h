#pragma once
// The two pieces of the show.

#include "data/music/Score.h"

namespace music {

// The game music: lively, in A minor, about two and three-quarter minutes. It starts with
// the intro pictures and plays once while the first games run.
TSong ComposeGameTrack();

// The outro music: a drum roll while the ranking is revealed, a fanfare for the winner,
// then the theme in C major under the outro pictures, about two minutes in all.
TSong ComposeOutroTrack();

}  // namespace music

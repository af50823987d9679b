#pragma once
// Bar-sized building blocks of an arrangement: drum grooves, bass lines, arpeggios, pads.

#include "data/music/Score.h"

namespace music {

enum class TGroove {
    None,       // silence
    HatsOnly,   // eighth-note hats
    Four,       // kick on every beat, hats
    Rock,       // kick 1 and 3, snare 2 and 4, hats
    HalfTime,   // kick 1, snare 3, hats
    Roll,       // a snare roll growing over the bar
};

// One 4/4 bar of drums from `beat`; with `fill` its last two beats are a snare and tom fill.
void DrumBar(TSong& song, double beat, TGroove groove, bool fill, float velocity = 1.0f);
void Crash(TSong& song, double beat, float velocity = 0.9f);

enum class TBassLine { Drive, Half, Whole };
void BassBar(TSong& song, double beat, const TChord& chord, TBassLine line);

// Chord tones an octave up, broken into eighths.
void ArpBar(TSong& song, double beat, const TChord& chord, float velocity = 1.0f);
// The chord held for `beats`.
void PadChord(TSong& song, double beat, const TChord& chord, double beats, float velocity = 1.0f);

}  // namespace music

#pragma once
// Renders the notes of a song into stereo sample buffers: a few band-limited oscillators,
// envelopes and noise drums, mixed into two buses (the lead bus gets an echo).

#include <vector>

#include "data/music/Score.h"

namespace music {

constexpr int SampleRate = 44100;

struct TStereo {
    std::vector<float> Left;
    std::vector<float> Right;

    void Resize(size_t frames) {
        Left.assign(frames, 0.0f);
        Right.assign(frames, 0.0f);
    }
};

// The whole song, mixed, normalised and softly limited, with `tailSeconds` of ring-out.
TStereo RenderSong(const TSong& song, double tailSeconds);

}  // namespace music

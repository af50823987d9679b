#pragma once
// Writing a stereo buffer as a 16-bit, 44100 Hz WAV file for the MP3 encoder.

#include <string>

#include "data/music/Synth.h"

namespace music {

bool WriteWave(const std::string& path, const TStereo& sound);

}  // namespace music

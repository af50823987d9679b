/*
 * Writes the header fields and then the interleaved samples, left before right, through helpers
 * that emit integers low byte first. The sizes in the header are computed from Left before any
 * sample is written, so Right must be at least as long.
 */
#include "data/music/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace music {

namespace {

// Shifting makes the byte order independent of the machine: 44100 becomes 44 AC 00 00 in hex.
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

int16_t ToSample(float v) {
    // Without the clamp, values beyond 1 would not fit 16 bits.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool WriteWave(const std::string& path, const TStereo& sound) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const uint32_t frames = static_cast<uint32_t>(sound.Left.size());
    const uint32_t dataBytes = frames * 4;
    out.write("RIFF", 4);
    // The 36 counts the header bytes after this field.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);                 // PCM
    Put16(out, 2);                 // stereo
    Put32(out, SampleRate);
    Put32(out, SampleRate * 4);    // bytes per second
    Put16(out, 4);                 // bytes per frame
    Put16(out, 16);                // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        Put16(out, static_cast<uint16_t>(ToSample(sound.Left[i])));
        Put16(out, static_cast<uint16_t>(ToSample(sound.Right[i])));
    }
    // A failed open makes the later writes do nothing and shows up here as false.
    return static_cast<bool>(out);
}

}  // namespace music

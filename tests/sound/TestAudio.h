#pragma once
// Sound files made by the tests themselves: WAV files byte by byte, MP3
// files encoded from them with lame.
#include <cstdint>
#include <string>

struct TWavSpec {
    int FormatTag = 1;
    int Channels = 2;
    std::uint32_t Rate = 22050;
    int BlockAlign = 4;
    int BitsField = 16;
    std::uint32_t FormatLength = 16; // body length of the format chunk
    std::uint32_t DataBytes = 4096;
    double Hertz = 440.0; // pitch of the tone
};

// Writes a WAV file holding a tone (440 Hz unless told) at half loudness; returns its size.
long WriteWav(const std::string& path, const TWavSpec& spec);
// Encodes a tone of the given length and pitch, 16-bit stereo at 44100 Hz, as MP3.
bool MakeMp3(const std::string& path, double seconds, double hertz = 440.0);

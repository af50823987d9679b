/*
 * Builds a WAV file in memory, header first and sine samples after it, and writes it out in one
 * go. Header fields come straight from the caller's spec and are not checked against each other,
 * so a spec may describe a header that contradicts its samples. The MP3 maker writes such a file
 * beside its target, lets lame encode it and removes it again.
 */
#include "tests/sound/TestAudio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The low byte goes first, as RIFF numbers are stored; bits above the sixteenth are dropped.
void Put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutText(std::vector<unsigned char>& out, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) out.push_back(static_cast<unsigned char>(*c));
}

} // namespace

long WriteWav(const std::string& path, const TWavSpec& spec)
{
    std::vector<unsigned char> out;
    PutText(out, "RIFF");
    // Counts everything after this field: with the defaults 4 + 8 + 16 + 8 + 4096 = 4132, in a
    // file of 4140 bytes.
    Put32(out, 4 + 8 + spec.FormatLength + 8 + spec.DataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, spec.FormatLength);
    const std::size_t body = out.size();
    Put16(out, spec.FormatTag);
    Put16(out, spec.Channels);
    Put32(out, spec.Rate);
    Put32(out, spec.Rate * spec.BlockAlign);
    Put16(out, spec.BlockAlign);
    Put16(out, spec.BitsField);
    // A format length above 16 is filled up with zeros, a shorter one cuts the fields just
    // written.
    out.resize(body + spec.FormatLength, 0);
    PutText(out, "data");
    Put32(out, spec.DataBytes);
    const int bytesPerSample = spec.BitsField == 8 ? 1 : 2;
    for (std::uint32_t i = 0; i < spec.DataBytes; i += bytesPerSample) {
        // Both channels of a frame get the same value: in 16-bit stereo, offsets 4 and 6 are both
        // frame 1.
        const std::uint32_t frame = i / (bytesPerSample * (spec.Channels > 0 ? spec.Channels : 1));
        const double wave = 0.5 * std::sin(2 * M_PI * spec.Hertz * frame / (spec.Rate > 0 ? spec.Rate : 1));
        if (bytesPerSample == 1) out.push_back(static_cast<unsigned char>(128 + 127 * wave));
        else Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(32767 * wave)));
    }
    out.resize(body + spec.FormatLength + 8 + spec.DataBytes); // exactly the data length given
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return -1;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return static_cast<long>(out.size());
}

bool MakeMp3(const std::string& path, double seconds, double hertz)
{
    TWavSpec spec;
    spec.Rate = 44100;
    spec.Hertz = hertz;
    // The cast comes before the factor 4, so the data ends on a whole frame: 0.5 s gives 22050
    // frames, 88200 bytes.
    spec.DataBytes = static_cast<std::uint32_t>(seconds * 44100) * 4;
    const std::string wav = path + ".wav";
    if (WriteWav(wav, spec) < 0) return false;
    const std::string command = "lame --quiet -b 128 '" + wav + "' '" + path + "'";
    const bool made = std::system(command.c_str()) == 0;
    std::remove(wav.c_str());
    return made;
}

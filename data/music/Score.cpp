/*
 * Turns written note and chord names into pitch numbers and collects notes in a song. AddLine
 * splits its text at white space, has PitchOf read each name and hands the result to TSong::Add.
 * PitchOf and ChordOf both start from NoteClass, which throws on an unknown letter; notes added
 * before a bad token stay in the song.
 */
#include "data/music/Score.h"

#include <sstream>
#include <stdexcept>

namespace music {

void TSong::Add(double beat, double length, int pitch, float velocity, TInstrument instrument) {
    Notes.push_back({beat, length, pitch, velocity, instrument});
}

namespace {

int NoteClass(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
    }
    throw std::invalid_argument(std::string("not a note letter: ") + letter);
}

}  // namespace

int PitchOf(const std::string& name) {
    size_t i = 0;
    // An empty name makes at() throw, and a missing octave makes stoi throw below.
    int pitch = NoteClass(name.at(i++));
    if (i < name.size() && name[i] == '#') { ++pitch; ++i; }
    else if (i < name.size() && name[i] == 'b') { --pitch; ++i; }
    const int octave = std::stoi(name.substr(i));
    // C#5 gives 12 * 6 + 1 = 73. Cb4 starts from -1 and lands on 59, the B below, without a
    // special case.
    return 12 * (octave + 1) + pitch;
}

double AddLine(TSong& song, double beat, const std::string& line, TInstrument instrument, float velocity,
               int transpose) {
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        if (token == "|") continue;   // bar lines only help the reader
        double eighths = 1;
        const size_t slash = token.find('/');
        if (slash != std::string::npos) {
            // The number counts eighths, two to a beat, so E5/3 lasts 1.5 beats. The suffix is cut
            // off before the test for "r", so rests can have lengths too.
            eighths = std::stod(token.substr(slash + 1));
            token = token.substr(0, slash);
        }
        const double length = eighths / 2.0;
        if (token != "r") song.Add(beat, length, PitchOf(token) + transpose, velocity, instrument);
        beat += length;
    }
    return beat;
}

TChord ChordOf(const std::string& name, int transpose) {
    size_t i = 0;
    int root = NoteClass(name.at(i++));
    if (i < name.size() && name[i] == '#') { ++root; ++i; }
    else if (i < name.size() && name[i] == 'b') { --root; ++i; }
    const bool minor = i < name.size() && name[i] == 'm';
    if (minor) ++i;
    const bool seventh = i < name.size() && name[i] == '7';
    // In C++ % keeps the sign, so Cb or a downward transpose can leave a negative value; adding 12
    // and reducing again turns -1 into 11.
    root = ((root + transpose) % 12 + 12) % 12;
    TChord chord;
    chord.Root = 36 + root + (root > 4 ? 0 : 12);   // E2 .. Eb3: low enough for a bass
    // Roots above G drop an octave, which keeps the lowest tone within 56..67: Am gives 57, 60,
    // 64.
    const int low = 60 + root - (root > 7 ? 12 : 0);
    chord.Tones = {low, low + (minor ? 3 : 4), low + 7};
    if (seventh) chord.Tones.push_back(low + 10);
    return chord;
}

}  // namespace music

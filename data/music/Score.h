#pragma once
// A piece of music as a list of notes on a beat grid, and the helpers to write one down.

#include <string>
#include <vector>

namespace music {

enum class TInstrument { Lead, Counter, Bass, Arp, Pad, Bell, Kick, Snare, Hat, OpenHat, Crash, Tom };

struct TNote {
    double Beat;        // start, in beats from the beginning
    double Length;      // in beats
    int Pitch;          // MIDI note number (60 = middle C); drums ignore it except toms
    float Velocity;     // 0..1
    TInstrument Instrument;
};

struct TSong {
    double Bpm = 120;
    double LengthBeats = 0;   // where the piece ends; the last notes may ring on past it
    std::vector<TNote> Notes;

    void Add(double beat, double length, int pitch, float velocity, TInstrument instrument);
};

// "A4" -> 69, "C#5" -> 73, "Bb3" -> 58.
int PitchOf(const std::string& name);

// A line of notes in eighths: "A4/2 C5 E5 r/2 G#5/3" (a token without /n lasts one eighth,
// "r" is a rest, "|" a bar line for the reader). Adds the notes from `beat` on, transposed, and returns the beat after them.
double AddLine(TSong& song, double beat, const std::string& line, TInstrument instrument, float velocity,
               int transpose = 0);

// The root (octave 2..3) and the three notes of a chord named like "Am", "F", "G#", "E7"
// ("7" adds the minor seventh as a fourth note).
struct TChord {
    int Root;
    std::vector<int> Tones;   // above the root, in the octave of middle C
};
TChord ChordOf(const std::string& name, int transpose = 0);

}  // namespace music

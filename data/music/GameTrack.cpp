/*
 * Composes the game music as a list of timed notes in a TSong. A running beat position is the
 * thread through the piece: each part is placed at it, and it then moves on by the length of that
 * part. PlaySection handles the regular eight-bar sections, while the intro, the breakdown and the
 * ending are written out bar by bar. The whole comes to 96 bars, or 384 beats, and the final
 * position becomes the length of the song.
 */
#include <string>
#include <vector>

#include "data/music/Parts.h"
#include "data/music/Tracks.h"

namespace music {

namespace {

// One chord per bar. Every progression here has eight, matching the eight bars of the melodies
// below, so changing the count means changing the tunes too.
const std::vector<std::string> VerseChords = {"Am", "F", "C", "G", "Am", "F", "C", "G"};
const std::vector<std::string> ChorusChords = {"F", "G", "Em", "E7", "F", "G", "Em", "E7"};
const std::vector<std::string> BridgeChords = {"Dm", "G", "C", "Am", "Dm", "G", "C", "E7"};

// The lengths in each bar add up to 8, with a bare note counting as 1: A4/2 C5 E5 A5/2 G5 E5 is
// 2+1+1+2+1+1. Keep that sum when editing, or the tune drifts away from the chords.
const char* VerseMelody =
    "A4/2 C5 E5 A5/2 G5 E5 | F5/2 E5 C5 A4/3 r | G4 C5 E5 G5 E5/2 D5 C5 | D5/2 B4/2 G4/2 r/2 | "
    "A4/2 C5 E5 A5/2 B5 C6 | A5/2 F5 A5 C6/3 r | G5 E5 C5 E5 G5/2 E5 D5 | D5/3 E5 D5/2 B4/2";
const char* VerseCounter =
    "E4/4 A4/4 | C5/4 A4/4 | G4/4 C5/4 | B4/4 D5/4 | E4/4 A4/4 | C5/4 F5/4 | E5/4 G4/4 | B4/4 G4/4";
// The G# in bars 4 and 8 belongs to the E7 chord there; a changed chord needs a changed note.
const char* ChorusMelody =
    "C5/3 A4 C5/2 F5/2 | D5/3 B4 D5/2 G5/2 | E5/2 G5/2 B5/2 G5 E5 | G#5/4 B5/2 E5/2 | "
    "F5/2 E5 F5 A5/2 G5 F5 | G5/2 F5 G5 B5/2 A5 G5 | E5 G5 B5 E6 D6/2 B5/2 | B5/2 G#5/2 E5/2 D5/2";
const char* ChorusCounter =
    "A4/8 | B4/8 | B4/8 | G#4/8 | A4/8 | D5/8 | B4/8 | G#4/4 B4/4";
const char* BridgeMelody =
    "F5/4 D5/2 A4/2 | B4/2 D5/2 G5/4 | E5/4 G5/2 C6/2 | A5/6 r/2 | "
    "A5/2 F5/2 D5/2 F5/2 | G5/2 B5/2 D6/4 | C6/2 B5/2 G5/2 E5/2 | G#5/4 B5/4";
const char* BridgeAnswer =
    "D5/4 F5/2 A5/2 | G5/2 F5/2 D5/4 | C5/4 E5/2 G5/2 | E5/6 r/2 | "
    "D6/2 A5/2 F5/2 A5/2 | B5/2 D6/2 G6/4 | E6/2 D6/2 C6/2 B5/2 | B5/4 G#5/4";

constexpr double Bar = 4.0;

struct TSection {
    // Not owned and not checked for null; the vector must outlive the PlaySection call.
    const std::vector<std::string>* Chords;
    const char* Melody;           // nullptr: none
    const char* Counter;          // nullptr: none
    TGroove Groove;
    TBassLine Bass;
    bool Arp;
    bool Pad;
    // In semitones: 2 is a whole tone, 12 an octave.
    int Transpose;
};

// Lays the tunes down whole from the first beat, then builds the accompaniment bar by bar. The
// returned position follows from the number of chords alone, so a melody of another length would
// overlap the next section or leave a gap.
double PlaySection(TSong& song, double beat, const TSection& s) {
    if (s.Melody) AddLine(song, beat, s.Melody, TInstrument::Lead, 1.0f, s.Transpose);
    if (s.Counter) AddLine(song, beat, s.Counter, TInstrument::Counter, 0.9f, s.Transpose);
    Crash(song, beat);
    for (size_t bar = 0; bar < s.Chords->size(); ++bar) {
        // Takes the same shift as the tunes above, which keeps harmony and melody in one key.
        const TChord chord = ChordOf((*s.Chords)[bar], s.Transpose);
        const double at = beat + bar * Bar;
        DrumBar(song, at, s.Groove, bar == s.Chords->size() - 1);
        BassBar(song, at, chord, s.Bass);
        if (s.Arp) ArpBar(song, at, chord);
        if (s.Pad) PadChord(song, at, chord, Bar);
    }
    // Eight chords move the position on by 32 beats.
    return beat + s.Chords->size() * Bar;
}

}  // namespace

TSong ComposeGameTrack() {
    TSong song;
    song.Bpm = 140;
    double beat = 0;

    // Intro: the arpeggio alone, then hats, then the band comes in.
    const std::vector<std::string> intro = {"Am", "F", "C", "G"};
    for (int bar = 0; bar < 4; ++bar) {
        const TChord chord = ChordOf(intro[bar]);
        // The last argument climbs through 0.6, 0.7, 0.8 and 0.9 over the four bars.
        ArpBar(song, beat, chord, 0.6f + 0.1f * bar);
        if (bar >= 1) DrumBar(song, beat, bar < 3 ? TGroove::HatsOnly : TGroove::Four, bar == 3, 0.8f);
        if (bar >= 2) BassBar(song, beat, chord, TBassLine::Half);
        beat += Bar;
    }

    beat = PlaySection(song, beat, {&VerseChords, VerseMelody, nullptr, TGroove::Rock, TBassLine::Drive, true, false, 0});
    beat = PlaySection(song, beat, {&VerseChords, VerseMelody, VerseCounter, TGroove::Rock, TBassLine::Drive, true, true, 0});
    beat = PlaySection(song, beat, {&ChorusChords, ChorusMelody, nullptr, TGroove::Rock, TBassLine::Drive, false, true, 0});
    beat = PlaySection(song, beat, {&ChorusChords, ChorusMelody, ChorusCounter, TGroove::Rock, TBassLine::Drive, true, true, 0});

    // Breakdown: bells carry the tune over the pad, the drums come back and build up.
    AddLine(song, beat, VerseMelody, TInstrument::Bell, 0.8f, 12);
    // The tune above already covers all eight bars, so it had to be added before this loop moves
    // beat.
    for (size_t bar = 0; bar < VerseChords.size(); ++bar) {
        const TChord chord = ChordOf(VerseChords[bar]);
        PadChord(song, beat, chord, Bar, 1.1f);
        BassBar(song, beat, chord, bar < 4 ? TBassLine::Whole : TBassLine::Half);
        // Bars 0 to 3 have no drums; bars 4, 5 and 6 get 0.5, 0.65 and 0.8, and bar 7 is the roll.
        if (bar >= 4 && bar < 7) DrumBar(song, beat, TGroove::Four, false, 0.5f + 0.15f * (bar - 4));
        if (bar == 7) DrumBar(song, beat, TGroove::Roll, false);
        beat += Bar;
    }

    beat = PlaySection(song, beat, {&VerseChords, VerseMelody, VerseCounter, TGroove::Rock, TBassLine::Drive, true, true, 0});
    beat = PlaySection(song, beat, {&BridgeChords, BridgeMelody, nullptr, TGroove::HalfTime, TBassLine::Half, true, true, 0});
    // The tune of the previous section moves into the counter voice here, beneath a new lead.
    beat = PlaySection(song, beat, {&BridgeChords, BridgeAnswer, BridgeMelody, TGroove::Rock, TBassLine::Drive, true, true, 0});
    // The last round goes up a whole tone.
    beat = PlaySection(song, beat, {&ChorusChords, ChorusMelody, ChorusCounter, TGroove::Rock, TBassLine::Drive, true, true, 2});
    beat = PlaySection(song, beat, {&VerseChords, VerseMelody, nullptr, TGroove::Rock, TBassLine::Drive, true, false, 2});
    beat = PlaySection(song, beat, {&VerseChords, VerseMelody, VerseCounter, TGroove::Rock, TBassLine::Drive, true, true, 2});

    // Ending: a last phrase and a held chord.
    const std::vector<std::string> ending = {"Bm", "G", "A", "Bm"};
    // The tune is written in the old key and raised by 2, while the chords above are already named
    // at their raised pitch: the final A4 sounds as B4 over Bm.
    AddLine(song, beat, "E5/2 A5/2 G5/2 E5/2 | F5/2 A5/2 C6/4 | B5/2 G5/2 D5/2 B4/2 | A4/8", TInstrument::Lead, 1.0f, 2);
    Crash(song, beat);
    for (int bar = 0; bar < 4; ++bar) {
        const TChord chord = ChordOf(ending[bar]);
        if (bar < 3) {
            DrumBar(song, beat, TGroove::Rock, bar == 2);
            BassBar(song, beat, chord, TBassLine::Drive);
            PadChord(song, beat, chord, Bar);
        } else {
            Crash(song, beat, 1.0f);
            song.Add(beat, 0.25, 0, 1.0f, TInstrument::Kick);
            BassBar(song, beat, chord, TBassLine::Whole);
            // Held for 6 beats, although beat moves on by only 4, so the chord rings 2 beats past
            // LengthBeats.
            PadChord(song, beat, chord, Bar * 1.5, 1.2f);
        }
        beat += Bar;
    }
    song.LengthBeats = beat;
    return song;
}

}  // namespace music

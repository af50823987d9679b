/*
 * Composes the closing music: a suspense passage, a fanfare, four eight-bar sections and a short
 * finale. The beat position runs through all of them, and Section returns it moved past the bars
 * it wrote. Lines of melody are added before the loop over their bars, because those loops advance
 * the position. The piece has 47 bars, which is 188 beats or 117.5 s at its tempo.
 */
#include <string>
#include <vector>

#include "data/music/Parts.h"
#include "data/music/Tracks.h"

namespace music {

namespace {

constexpr double Bar = 4.0;

// Eight chords, one for each bar of the tunes below; Section takes its length from this count.
const std::vector<std::string> ThemeChords = {"C", "G", "Am", "F", "C", "G", "F", "G"};
const std::vector<std::string> QuietChords = {"Am", "F", "C", "G", "Am", "F", "Dm", "G"};

// Each bar adds up to 8, so with Bar at 4 beats one unit is half a beat. The rest in the last bar
// counts too: G5/6 r/2.
const char* Theme =
    "E5/2 G5 C6 E6/2 D6 C6 | B5/2 G5 D5 G5/4 | A5/2 C6 E6 D6/2 C6 A5 | F5/4 A5/2 C6/2 | "
    "E5/2 G5 C6 E6/2 F6 E6 | D6/2 B5 G5 D6/4 | C6 B5 A5 G5 F5/2 A5/2 | G5/6 r/2";
const char* ThemeCounter =
    "C5/4 E5/4 | D5/4 B4/4 | C5/4 E5/4 | C5/4 F5/4 | G4/4 C5/4 | B4/4 D5/4 | A4/4 C5/4 | B4/4 D5/4";
const char* QuietTune =
    "E5/4 C5/2 A4/2 | F5/4 C5/4 | G5/3 E5 C5/4 | D5/4 B4/4 | "
    "E5/4 A5/2 E5/2 | F5/4 A5/4 | D5/2 F5/2 A5/4 | B5/4 G5/2 D5/2";

// Here voice applies to the melody alone; the counter line keeps its own instrument. Either line
// may be null and is then left out. As beat is passed by value, the caller must take the returned
// position, or the next section lands on top of this one.
double Section(TSong& song, double beat, const std::vector<std::string>& chords, const char* melody,
               const char* counter, TInstrument voice, TGroove groove, TBassLine bass, bool arp) {
    if (melody) AddLine(song, beat, melody, voice, 1.0f);
    if (counter) AddLine(song, beat, counter, TInstrument::Counter, 0.85f);
    Crash(song, beat, 0.8f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const TChord chord = ChordOf(chords[bar]);
        // The flag is true in the last bar only, bar 7 of 8.
        DrumBar(song, beat, groove, bar == chords.size() - 1, 0.9f);
        BassBar(song, beat, chord, bass);
        PadChord(song, beat, chord, Bar, 0.9f);
        if (arp) ArpBar(song, beat, chord, 0.8f);
        beat += Bar;
    }
    return beat;
}

}  // namespace

TSong ComposeOutroTrack() {
    TSong song;
    // A beat lasts 60 / 96 = 0.625 s and a bar 2.5 s, so the seven bars before the fanfare take
    // 17.5 s. Another tempo shifts that moment and needs another number of bars.
    song.Bpm = 96;
    double beat = 0;

    // The reveal: low chords and a timpani pulse while the places are shown, the last bar
    // a snare roll that lands on the winner.
    // Six bars and the roll take 17.5 s: the winner's row appears just before the fanfare.
    const std::vector<std::string> suspense = {"Am", "F", "Dm", "E", "F", "E7"};
    for (size_t bar = 0; bar < suspense.size(); ++bar) {
        const TChord chord = ChordOf(suspense[bar]);
        PadChord(song, beat, chord, Bar, 0.8f + 0.05f * bar);
        BassBar(song, beat, chord, TBassLine::Whole);
        // One hit on every beat, rising from 0.35 in the first bar to 0.70 in the sixth.
        for (int b = 0; b < 4; ++b) song.Add(beat + b, 0.5, 45, 0.35f + 0.07f * bar, TInstrument::Tom);
        // From the fourth bar on, the chord's third tone sounds an octave up, halfway through the
        // bar.
        if (bar >= 3) song.Add(beat + 2, 1.5, chord.Tones[2] + 12, 0.6f, TInstrument::Bell);
        beat += Bar;
    }
    // The seventh bar stands outside the loop because it swaps the tom pulse for the roll; its G
    // chord leads into the C of the fanfare.
    DrumBar(song, beat, TGroove::Roll, false);
    PadChord(song, beat, ChordOf("G"), Bar, 1.0f);
    BassBar(song, beat, ChordOf("G"), TBassLine::Whole);
    beat += Bar;

    // Fanfare for the winner.
    const std::vector<std::string> fanfare = {"C", "F", "G", "C"};
    // Both lines fill four bars, the same as the chords above.
    AddLine(song, beat, "C5/2 E5 G5 C6/4 | A5/2 F5/2 C6/4 | B5/2 G5/2 D6/2 B5/2 | C6/8", TInstrument::Lead, 1.0f);
    AddLine(song, beat, "G4/2 C5 E5 G5/4 | F5/2 C5/2 A5/4 | G5/2 D5/2 B5/2 G5/2 | G5/8", TInstrument::Counter, 0.9f);
    Crash(song, beat, 1.0f);
    for (size_t bar = 0; bar < fanfare.size(); ++bar) {
        const TChord chord = ChordOf(fanfare[bar]);
        DrumBar(song, beat, TGroove::Rock, bar == 3);
        BassBar(song, beat, chord, TBassLine::Half);
        PadChord(song, beat, chord, Bar, 1.1f);
        beat += Bar;
    }

    beat = Section(song, beat, ThemeChords, Theme, nullptr, TInstrument::Lead, TGroove::Rock, TBassLine::Drive, true);
    beat = Section(song, beat, ThemeChords, Theme, ThemeCounter, TInstrument::Lead, TGroove::Rock, TBassLine::Drive, true);
    beat = Section(song, beat, QuietChords, QuietTune, nullptr, TInstrument::Bell, TGroove::HalfTime, TBassLine::Half, true);
    beat = Section(song, beat, ThemeChords, Theme, ThemeCounter, TInstrument::Lead, TGroove::Rock, TBassLine::Drive, true);

    // Finale: a last cadence and a long chord.
    AddLine(song, beat, "A5/2 C6/2 F6/4 | D6/2 B5/2 G5/4 | C6/16", TInstrument::Lead, 1.0f);
    const std::vector<std::string> finale = {"F", "G", "C", "C"};
    // The last note of the tune, C6/16, spans two bars. The third bar therefore places chord and
    // bells for 2 * Bar, and the fourth adds no notes.
    for (size_t bar = 0; bar < finale.size(); ++bar) {
        const TChord chord = ChordOf(finale[bar]);
        if (bar < 2) {
            DrumBar(song, beat, TGroove::Rock, bar == 1);
            BassBar(song, beat, chord, TBassLine::Drive);
            PadChord(song, beat, chord, Bar);
        } else if (bar == 2) {
            Crash(song, beat, 1.0f);
            song.Add(beat, 0.25, 0, 1.0f, TInstrument::Kick);
            BassBar(song, beat, chord, TBassLine::Whole);
            PadChord(song, beat, chord, 2 * Bar, 1.2f);
            for (int tone : chord.Tones) song.Add(beat, 2 * Bar, tone + 12, 0.5f, TInstrument::Bell);
        }
        // Also runs for the silent fourth bar, so that LengthBeats covers the whole held chord.
        beat += Bar;
    }
    song.LengthBeats = beat;
    return song;
}

}  // namespace music

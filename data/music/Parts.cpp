/*
 * Turns a groove, a bass pattern or a chord into notes appended to the song through TSong::Add.
 * Times inside a pattern are beats counted from the start of the bar, and the caller's beat is
 * added to them. The functions keep no state and do not look at notes already present, so a bar
 * written twice sounds twice.
 */
#include "data/music/Parts.h"

namespace music {

void Crash(TSong& song, double beat, float velocity) { song.Add(beat, 1, 0, velocity, TInstrument::Crash); }

void DrumBar(TSong& song, double beat, TGroove groove, bool fill, float velocity) {
    // A fill takes over the last two beats, so the groove loops stop at 2 and leave them free.
    const double end = fill ? 2.0 : 4.0;
    auto add = [&](double at, TInstrument instrument, float v, int pitch = 0) {
        song.Add(beat + at, 0.25, pitch, v * velocity, instrument);
    };
    switch (groove) {
        case TGroove::None: break;
        case TGroove::HatsOnly:
            // The cast drops the fraction, so whole beats are accented: t = 1.0 gets 0.8, t = 1.5
            // gets 0.5. Steps of 0.5 are exact in binary, which the comparison relies on.
            for (double t = 0; t < end; t += 0.5) add(t, TInstrument::Hat, t == static_cast<int>(t) ? 0.8f : 0.5f);
            break;
        case TGroove::Four:
            for (double t = 0; t < end; t += 1) add(t, TInstrument::Kick, 1.0f);
            for (double t = 0.5; t < end; t += 1) add(t, TInstrument::OpenHat, 0.6f);
            break;
        case TGroove::Rock:
            for (double t = 0; t < end; t += 0.5) add(t, TInstrument::Hat, t == static_cast<int>(t) ? 0.8f : 0.5f);
            add(0, TInstrument::Kick, 1.0f);
            if (end > 2) {
                add(2, TInstrument::Kick, 1.0f);
                add(2.5, TInstrument::Kick, 0.7f);
                add(3, TInstrument::Snare, 1.0f);
            }
            add(1, TInstrument::Snare, 1.0f);
            break;
        case TGroove::HalfTime:
            for (double t = 0; t < end; t += 0.5) add(t, TInstrument::Hat, t == static_cast<int>(t) ? 0.7f : 0.45f);
            add(0, TInstrument::Kick, 1.0f);
            if (end > 2) {
                add(1.5, TInstrument::Kick, 0.6f);
                add(2, TInstrument::Snare, 1.0f);
            }
            break;
        case TGroove::Roll:
            for (int i = 0; i < static_cast<int>(end * 4); ++i) {
                // Dividing by the stroke count lets the roll climb over either bar length: the
                // last of 16 strokes gets 0.25 + 0.75 * 15 / 16, about 0.95.
                add(i * 0.25, TInstrument::Snare, 0.25f + 0.75f * i / (end * 4));
            }
            add(0, TInstrument::Kick, 1.0f);
            break;
    }
    if (fill) {
        // Four snares rise from 0.5 to 0.8, then toms fall through pitches 50, 47, 44 and 41. This
        // stands outside the switch, so even groove None gets its fill.
        for (int i = 0; i < 8; ++i) {
            const double at = 2.0 + i * 0.25;
            if (i < 4) add(at, TInstrument::Snare, 0.5f + 0.1f * i);
            else add(at, TInstrument::Tom, 0.8f, 50 - 3 * (i - 4));
        }
        add(2, TInstrument::Kick, 1.0f);
    }
}

void BassBar(TSong& song, double beat, const TChord& chord, TBassLine line) {
    const int r = chord.Root;
    switch (line) {
        case TBassLine::Drive: {
            // Semitones above the root: 7 is the fifth, 12 the octave. Each note fills 0.42 of its
            // half beat, which keeps repeated pitches apart.
            const int steps[8] = {0, 0, 12, 0, 7, 0, 12, 7};
            for (int i = 0; i < 8; ++i) song.Add(beat + i * 0.5, 0.42, r + steps[i], i % 2 ? 0.75f : 1.0f, TInstrument::Bass);
            break;
        }
        case TBassLine::Half:
            song.Add(beat, 1.4, r, 1.0f, TInstrument::Bass);
            song.Add(beat + 1.5, 0.45, r + 7, 0.8f, TInstrument::Bass);
            song.Add(beat + 2, 0.9, r + 12, 0.9f, TInstrument::Bass);
            song.Add(beat + 3, 0.9, r, 0.9f, TInstrument::Bass);
            break;
        case TBassLine::Whole:
            song.Add(beat, 3.9, r, 1.0f, TInstrument::Bass);
            break;
    }
}

void ArpBar(TSong& song, double beat, const TChord& chord, float velocity) {
    // Needs at least three tones. A seventh, stored as the fourth, is not played here, while
    // PadChord plays it.
    const int t0 = chord.Tones[0] + 12, t1 = chord.Tones[1] + 12, t2 = chord.Tones[2] + 12;
    const int order[8] = {t0, t1, t2, t0 + 12, t2, t1, t0 + 12, t2};
    for (int i = 0; i < 8; ++i) song.Add(beat + i * 0.5, 0.45, order[i], velocity * (i % 2 ? 0.7f : 1.0f), TInstrument::Arp);
}

void PadChord(TSong& song, double beat, const TChord& chord, double beats, float velocity) {
    for (int tone : chord.Tones) song.Add(beat, beats - 0.05, tone, velocity, TInstrument::Pad);
}

}  // namespace music

/*
 * Renders each note to a mono buffer, pans it into one of two stereo buses and mixes those down to
 * the finished sound. RenderNote picks oscillator, filter and envelope by instrument, with gain
 * and release from VoiceOf. RenderSong adds the buffers at their start frames, runs Echo over the
 * lead bus, then filters, normalises and fades the sum. One noise generator serves the whole song,
 * so the order of the notes decides which noise each drum gets.
 */
#include "data/music/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace music {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Equal temperament around pitch 69 at 440 Hz: 12 semitones up doubles the frequency, so 81 gives
// 880.
double Frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

// Removes the step of a naive waveform at a phase wrap (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // dt is the phase advance per sample, so only the samples next to the wrap are corrected. The
    // correction is -1 just after it and nears +1 just before.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The raw ramp jumps from 1 to -1 at the wrap. With the correction subtracted both sides meet at
// 0, so the jump is spread over about two samples.
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // Moves the falling edge to a wrap so that the same correction fits it: with duty 0.25, phase
    // 0.25 becomes 1.0 and then 0.
    double shifted = phase + (1.0 - duty);
    if (shifted >= 1.0) shifted -= 1.0;
    v -= PolyBlep(shifted, dt);
    return v - (2.0 * duty - 1.0);   // a narrow pulse sits off centre: take its mean out
}

// Has no jump, only corners at the ends and the middle, so it goes without PolyBlep.
double Triangle(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

// Attack, decay to a sustain level, release after the note's length, all in seconds.
double Envelope(double t, double length, double attack, double decay, double sustain, double release) {
    double level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else level = sustain;
    // The release scales whatever level the curve above yields, so a note ending during its attack
    // does not leap to the sustain level. Since release is a divisor it must be above zero; the
    // drums, whose release is 0, do not call this function.
    if (t > length) {
        const double r = (t - length) / release;
        level *= r >= 1.0 ? 0.0 : 1.0 - r;
    }
    return level;
}

// White noise from a fixed-seed generator: the same drums on every build.
class TNoise {
public:
    float Next() {
        // Unsigned overflow wraps modulo 2^32, which the generator relies on. Read as signed and
        // divided by 2^31, the state gives values from -1 to 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state_)) / 2147483648.0f;
    }

private:
    uint32_t state_ = 12345u;
};

struct TVoice {
    double Pan;          // -1 left .. +1 right
    double Gain;
    double Release;      // seconds after the note's end
    // Selects the bus that goes through Echo; the other stays dry.
    bool LeadBus;
};

TVoice VoiceOf(TInstrument instrument) {
    switch (instrument) {
        case TInstrument::Lead: return {0.1, 0.54, 0.12, true};
        case TInstrument::Counter: return {-0.35, 0.22, 0.10, true};
        case TInstrument::Bass: return {0.0, 0.30, 0.05, false};
        case TInstrument::Arp: return {0.45, 0.15, 0.08, false};
        case TInstrument::Pad: return {-0.2, 0.09, 0.6, false};
        case TInstrument::Bell: return {0.3, 0.24, 1.2, true};
        case TInstrument::Kick: return {0.0, 0.70, 0.0, false};
        case TInstrument::Snare: return {0.05, 0.55, 0.0, false};
        case TInstrument::Hat: return {0.3, 0.20, 0.0, false};
        case TInstrument::OpenHat: return {0.3, 0.16, 0.0, false};
        case TInstrument::Crash: return {-0.3, 0.22, 0.0, false};
        case TInstrument::Tom: return {-0.15, 0.55, 0.0, false};
    }
    // A value outside the enum gets gain 0 and so renders as silence.
    return {0, 0, 0, false};
}

// One note's samples (mono) starting at its own time 0.
std::vector<float> RenderNote(const TNote& note, double secondsPerBeat, TNoise& noise) {
    const double length = note.Length * secondsPerBeat;
    const TVoice voice = VoiceOf(note.Instrument);
    // The buffer includes the release, so the envelope can reach zero before it ends: a one-beat
    // lead at 120 bpm takes 0.5 + 0.12 = 0.62 seconds. Drums replace this with a fixed time and
    // ignore the written length.
    double duration = length + voice.Release;
    switch (note.Instrument) {
        case TInstrument::Kick: duration = 0.35; break;
        case TInstrument::Snare: duration = 0.25; break;
        case TInstrument::Hat: duration = 0.06; break;
        case TInstrument::OpenHat: duration = 0.3; break;
        case TInstrument::Crash: duration = 1.8; break;
        case TInstrument::Tom: duration = 0.45; break;
        default: break;
    }
    const size_t frames = static_cast<size_t>(duration * SampleRate);
    std::vector<float> out(frames);
    const double f = Frequency(note.Pitch);
    // Cycles per sample, about 0.01 for 440 Hz. Phases count cycles in 0..1, so one subtraction is
    // enough to wrap them while dt stays below 1.
    const double dt = f / SampleRate;
    // These carry over from sample to sample and must stay outside the loop. The offset of phase2
    // keeps the two pad oscillators from starting in step.
    double phase = 0, phase2 = 0.37, lowPass = 0, previous = 0, highPass = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double v = 0;
        switch (note.Instrument) {
            case TInstrument::Lead: {
                // Vibrato fades in after the attack, as a singer's would.
                const double depth = std::min(1.0, std::max(0.0, (t - 0.18) / 0.25)) * 0.004;
                // The pitch swings by up to 0.4 percent, 5.5 times a second; depth is zero until
                // 0.18 s and full at 0.43 s. The oscillators get this step instead of dt so that
                // their edge correction matches the momentary pitch.
                const double step = dt * (1.0 + depth * std::sin(2 * Pi * 5.5 * t));
                phase += step;
                if (phase >= 1.0) phase -= 1.0;
                const double raw = 0.65 * Pulse(phase, step, 0.25) + 0.35 * Saw(phase, step);
                // One-pole low-pass: each sample moves 35 percent of the way towards the raw wave.
                // A smaller factor sounds darker, as in the pad with 0.08.
                lowPass += (raw - lowPass) * 0.35;
                v = lowPass * Envelope(t, length, 0.006, 0.12, 0.7, voice.Release);
                break;
            }
            case TInstrument::Counter: {
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;
                v = (0.6 * Pulse(phase, dt, 0.5) + 0.4 * Triangle(phase)) *
                    Envelope(t, length, 0.01, 0.2, 0.55, voice.Release);
                break;
            }
            case TInstrument::Bass: {
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;
                const double raw = 0.55 * Saw(phase, dt) + 0.75 * Triangle(phase);
                // The filter closes as the note decays: a plucked, round bass.
                const double cutoff = 0.06 + 0.25 * std::exp(-t * 18.0);
                lowPass += (raw - lowPass) * cutoff;
                v = lowPass * Envelope(t, length, 0.003, 0.15, 0.6, voice.Release) * 1.6;
                break;
            }
            case TInstrument::Arp: {
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;
                // The exponential shapes the pluck. With sustain at 1.0 the envelope adds only the
                // soft start and the release.
                v = Pulse(phase, dt, 0.125) * std::exp(-t * 9.0) * Envelope(t, length, 0.002, 0.01, 1.0, voice.Release);
                break;
            }
            case TInstrument::Pad: {
                // Two saws 0.35 percent above and below the pitch drift against each other: at 440
                // Hz they are about 3 Hz apart, heard as a slow beating.
                const double d1 = dt * 1.0035, d2 = dt * 0.9965;
                phase += d1;
                if (phase >= 1.0) phase -= 1.0;
                phase2 += d2;
                if (phase2 >= 1.0) phase2 -= 1.0;
                const double raw = Saw(phase, d1) + Saw(phase2, d2);
                lowPass += (raw - lowPass) * 0.08;
                v = lowPass * Envelope(t, length, 0.35, 0.3, 0.8, voice.Release);
                break;
            }
            case TInstrument::Bell: {
                // Two sine partials, the upper one inharmonic, both decaying.
                v = (std::sin(2 * Pi * f * t) + 0.5 * std::sin(2 * Pi * f * 2.76 * t) * std::exp(-t * 6.0)) *
                    std::exp(-t * 2.2) * Envelope(t, length, 0.002, 0.01, 1.0, voice.Release);
                break;
            }
            case TInstrument::Kick: {
                // The pitch drops from 155 Hz towards 45 Hz. As the frequency changes, the phase
                // is summed step by step; computing it from t alone would give wrong pitches. The
                // noise dies within milliseconds and only adds a click.
                const double sweep = 45.0 + 110.0 * std::exp(-t * 30.0);
                phase += sweep / SampleRate;
                v = std::sin(2 * Pi * phase) * std::exp(-t * 9.0) + 0.3 * noise.Next() * std::exp(-t * 200.0);
                break;
            }
            case TInstrument::Tom: {
                // Tom is the one drum that uses the note's pitch: it starts at 1.6 times f and
                // settles on f, so pitch 50 glides from about 235 to 147 Hz.
                const double sweep = f * (1.0 + 0.6 * std::exp(-t * 20.0));
                phase += sweep / SampleRate;
                v = std::sin(2 * Pi * phase) * std::exp(-t * 7.0);
                break;
            }
            case TInstrument::Snare: {
                const double n = noise.Next();
                highPass = n - previous;
                previous = n;
                phase += 185.0 / SampleRate;
                // Two layers: bright noise, and a 185 Hz tone that fades faster, so the noise
                // forms the tail.
                v = 0.75 * highPass * std::exp(-t * 16.0) + 0.6 * std::sin(2 * Pi * phase) * std::exp(-t * 28.0);
                break;
            }
            case TInstrument::Hat:
            case TInstrument::OpenHat:
            case TInstrument::Crash: {
                const double n = noise.Next();
                highPass = n - previous;   // first difference: only the hiss remains
                previous = n;
                const double rate = note.Instrument == TInstrument::Hat ? 70.0
                                  : note.Instrument == TInstrument::OpenHat ? 12.0 : 2.6;
                // The rates suit the fixed durations: at the end of its buffer a closed hat is
                // down to e^-4.2, about 0.015.
                v = highPass * std::exp(-t * rate);
                break;
            }
        }
        out[i] = static_cast<float>(v * voice.Gain * note.Velocity);
    }
    // A short fade at the end keeps cut-off drums from clicking.
    const size_t fade = std::min<size_t>(frames, 64);
    // Counts back from the end, so the last sample becomes exactly 0. An empty buffer skips the
    // loop and with it the division.
    for (size_t i = 0; i < fade; ++i) out[frames - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

void Echo(TStereo& bus, double secondsPerBeat) {
    // A ping-pong echo three eighths behind, each repeat quieter.
    const size_t delay = static_cast<size_t>(0.75 * secondsPerBeat * SampleRate);
    // Works in place and forwards, so the delayed samples already contain earlier echoes. That
    // makes the repeats: 0.32, then about 0.10, changing sides each time. Running backwards would
    // leave a single repeat.
    for (size_t i = delay; i < bus.Left.size(); ++i) {
        bus.Left[i] += 0.32f * bus.Right[i - delay];
        bus.Right[i] += 0.32f * bus.Left[i - delay];
    }
}

}  // namespace

TStereo RenderSong(const TSong& song, double tailSeconds) {
    const double secondsPerBeat = 60.0 / song.Bpm;
    // Fixes the length of the result; whatever a note would play beyond it is dropped in the
    // mixing loop.
    const size_t frames = static_cast<size_t>((song.LengthBeats * secondsPerBeat + tailSeconds) * SampleRate);
    TStereo dry, lead;
    dry.Resize(frames);
    lead.Resize(frames);
    TNoise noise;
    for (const TNote& note : song.Notes) {
        const std::vector<float> samples = RenderNote(note, secondsPerBeat, noise);
        const TVoice voice = VoiceOf(note.Instrument);
        // Equal-power panning: the squares of left and right add up to 1, so loudness holds across
        // positions. Centre gives about 0.71 on both sides.
        const float left = static_cast<float>(std::sqrt(0.5 * (1.0 - voice.Pan)));
        const float right = static_cast<float>(std::sqrt(0.5 * (1.0 + voice.Pan)));
        TStereo& bus = voice.LeadBus ? lead : dry;
        // The beat must not be negative, as the result is converted to an unsigned frame index.
        const size_t start = static_cast<size_t>(note.Beat * secondsPerBeat * SampleRate);
        for (size_t i = 0; i < samples.size() && start + i < frames; ++i) {
            bus.Left[start + i] += samples[i] * left;
            bus.Right[start + i] += samples[i] * right;
        }
    }
    // Has to wait until all notes are mixed in, and to run before the buses are summed, or the dry
    // instruments would echo too.
    Echo(lead, secondsPerBeat);
    // Sum the buses through a gentle high-pass (about 10 Hz) that keeps the signal centred.
    float peak = 1e-6f;
    double inL = 0, inR = 0, outL = 0, outR = 0;
    const double keep = 1.0 - 2.0 * Pi * 10.0 / SampleRate;
    for (size_t i = 0; i < frames; ++i) {
        const double l = dry.Left[i] + lead.Left[i];
        const double r = dry.Right[i] + lead.Right[i];
        // Only changes of the input feed the output, which otherwise decays by keep, so a constant
        // offset dies away. inL and inR must still hold the previous frame here, hence their
        // update afterwards.
        outL = keep * (outL + l - inL);
        outR = keep * (outR + r - inR);
        inL = l;
        inR = r;
        dry.Left[i] = static_cast<float>(outL);
        dry.Right[i] = static_cast<float>(outR);
        // Measured after the filter, on the signal that gets scaled. Because peak starts just
        // above zero, a silent song still gives a finite gain.
        peak = std::max({peak, std::fabs(dry.Left[i]), std::fabs(dry.Right[i])});
    }
    // Normalise, then round off the rare peaks instead of clipping them.
    const float gain = 1.25f / peak;
    for (size_t i = 0; i < frames; ++i) {
        // The gain brings the highest peak to 1.25, which tanh bends to about 0.85 and the factor
        // lowers to about 0.76. Quiet samples pass almost linearly.
        dry.Left[i] = 0.9f * std::tanh(dry.Left[i] * gain);
        dry.Right[i] = 0.9f * std::tanh(dry.Right[i] * gain);
    }
    // The last half second fades to silence.
    const size_t fade = std::min<size_t>(frames, SampleRate / 2);
    // Comes after normalising, so the fade does not affect the measured peak. The last frame is
    // multiplied by 0.
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        dry.Left[frames - 1 - i] *= g;
        dry.Right[frames - 1 - i] *= g;
    }
    return dry;
}

}  // namespace music

// Synth: note, noise and drum rendering into a mono float buffer.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace genaudio {

namespace {
// Phases are counted in cycles and multiplied by this only inside sin.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

Synth::Synth(int sampleRate, double seconds, bool loopMode)
    : rate(sampleRate), loop(loopMode), buf(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0) {}

// Each 12 steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double Synth::MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Adds to what is there, so voices overlap freely. Past the end, a loop wraps (in 705600 samples,
// index 705610 lands on 10) and other clips drop the sample. A negative index is ignored in both
// modes.
void Synth::Mix(long index, double value) {
    const long n = static_cast<long>(buf.size());
    if (index < 0) return;
    if (index >= n) {
        if (!loop) return;
        index %= n;
    }
    buf[static_cast<size_t>(index)] += value;
}

// Yields values from -1 to just under 1. The state carries over between calls, so adding or
// reordering noise sounds within a clip changes the noise of those after it.
double Synth::NextNoise() {
    // xorshift32: cheap, and the same sequence on every platform.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
}

// Release starts from the level reached at hold, so a note let go early does not jump. With attack
// 0.01, decay 0.1, sustain 0.5 and hold 0.06, the level is 0.75 and falls from there. A zero
// attack, decay or release skips its stage without dividing by zero.
double Synth::EnvAt(const Envelope& e, double t, double hold) {
    if (t < 0) return 0;
    auto level = [&](double tt) {
        if (tt < e.attack) return tt / e.attack;
        tt -= e.attack;
        if (tt < e.decay) return 1.0 - (1.0 - e.sustain) * (tt / e.decay);
        return e.sustain;
    };
    if (t < hold) return level(t);
    const double r = t - hold;
    if (r >= e.release) return 0;
    return level(hold) * (1.0 - r / e.release);
}

// hold leaves out the release, which is added on top. A freqEnd above 0 asks for a glide.
void Synth::AddNote(const Voice& v, double start, double hold, double freq, double gain, double freqEnd) {
    const double total = hold + v.env.release;
    const long first = std::lround(start * rate);
    const long count = std::lround(total * rate);
    const double nyquist = rate * 0.5;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The glide is even in pitch, not in Hz: 1400 to 700 passes about 990 halfway. The min
        // keeps the end pitch during the release, and the max avoids dividing by a zero hold.
        double f =
            freqEnd > 0 ? freq * std::pow(freqEnd / freq, std::min(1.0, t / std::max(hold, 1e-6))) : freq;
        if (v.vibratoDepth > 0) {
            // vibrato fades in so short notes stay clean
            const double depth = v.vibratoDepth * std::min(1.0, t / 0.15);
            f *= std::pow(2.0, depth * std::sin(kTwoPi * v.vibratoHz * t) / 12.0);
        }
        // Summing the phase step by step keeps the wave continuous while f changes. Dropping whole
        // cycles is harmless because partials are whole multiples.
        phase += f / rate;
        phase -= std::floor(phase);
        double s = 0.0;
        for (size_t h = 0; h < v.harmonics.size(); ++h) {
            const double k = static_cast<double>(h + 1);
            if (f * k >= nyquist) break;  // band-limited: no aliasing partials
            double a = v.harmonics[h];
            // The factor k - 1 leaves the fundamental untouched.
            if (v.brightDecay > 0) a *= std::exp(-v.brightDecay * (k - 1) * t);
            s += a * std::sin(kTwoPi * k * phase);
        }
        Mix(first + i, s * gain * EnvAt(v.env, t, hold));
    }
}

// Unlike in AddNote, dur includes the release. It must be longer than env.release: otherwise hold
// is 0, and with a nonzero attack the sound stays silent.
void Synth::AddNoise(double start, double dur, double f0, double f1, double q, double gain,
                     const Envelope& env, bool highPass) {
    const long first = std::lround(start * rate);
    const double hold = std::max(0.0, dur - env.release);
    const long count = std::lround(dur * rate);
    // Chamberlin state-variable filter; kept below a fifth of the rate, where it stays stable.
    double low = 0, band = 0;
    const double damp = 1.0 / std::max(q, 0.5);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // f0 and f1 must be above 0 for this even-in-pitch sweep.
        const double fc = f0 * std::pow(f1 / f0, t / std::max(dur, 1e-6));
        // At 22050 Hz the limit is 4410, so a requested 7000 is filtered at 4410.
        const double fcoef = 2.0 * std::sin(std::numbers::pi * std::min(fc, rate * 0.2) / rate);
        const double in = NextNoise();
        // The order matters: low uses the previous band, high the new low, and band the new high.
        low += fcoef * band;
        const double high = in - low - damp * band;
        band += fcoef * high;
        Mix(first + i, (highPass ? high : band) * gain * EnvAt(env, t, hold));
    }
}

void Synth::AddKick(double start, double gain) {
    const long first = std::lround(start * rate);
    const long count = std::lround(0.32 * rate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops fast from 158 Hz towards 48 and is near 53 after 0.1 s.
        const double f = 48.0 + 110.0 * std::exp(-t * 30.0);
        phase += f / rate;
        // The ramp takes 0.5 ms, so the drum's body starts without a jump.
        const double amp = std::exp(-t * 9.0) * std::min(1.0, t * 2000.0);
        const double click = std::exp(-t * 300.0) * 0.3;
        Mix(first + i, gain * (amp * std::sin(kTwoPi * phase) + click * std::sin(kTwoPi * 1500 * t)));
    }
}

// A noise burst gives the rattle, and a short tone falling from 200 to 160 Hz gives the drum body.
void Synth::AddSnare(double start, double gain) {
    AddNoise(start, 0.18, 1800, 1400, 0.9, gain * 1.4, Envelope{0.001, 0.05, 0.3, 0.12});
    Voice body{{1.0, 0.3}, Envelope{0.001, 0.06, 0.0, 0.02}};
    AddNote(body, start, 0.07, 200, gain * 0.5, 160);
}

void Synth::AddHat(double start, double gain, bool open) {
    const double dur = open ? 0.16 : 0.045;
    // Decay and release scale with dur, so open and closed hats share one shape.
    AddNoise(start, dur, 7000, 7000, 1.0, gain, Envelope{0.001, dur * 0.4, 0.3, dur * 0.5}, true);
}

void Synth::Normalise(double peak) {
    double m = 0;
    double mean = 0;
    for (double s : buf) mean += s;
    mean /= std::max<size_t>(1, buf.size());
    for (double& s : buf) {
        s -= mean;  // no DC offset, so loops and clip starts do not thump
        m = std::max(m, std::abs(s));
    }
    // A silent or empty buffer stops here, before the division by m.
    if (m <= 0) return;
    const double k = peak / m;
    // tanh rounds off the peaks and lifts quieter samples more. With peak 0.85 the loudest sample
    // ends near 0.92; only a peak of 1 maps to itself.
    for (double& s : buf) s = std::tanh(s * k * 1.2) / std::tanh(1.2);
}

std::vector<int16_t> Synth::ToPcm16() const {
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
        // Without the clamp, a sample beyond 1 would overflow int16_t.
        const double s = std::clamp(buf[i], -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0));
    }
    return out;
}

}  // namespace genaudio

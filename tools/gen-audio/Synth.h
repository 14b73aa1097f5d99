// Synth: a tiny deterministic additive/noise synthesiser that mixes notes into one mono buffer.
#pragma once

#include <cstdint>
#include <vector>

namespace genaudio {

// How a note's amplitude moves: attack, decay to sustain, hold, release (seconds / level).
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.08;
};

// A pitched voice: harmonic amplitudes (index 0 = fundamental), envelope, optional vibrato and
// per-harmonic damping (higher partials fade faster, as on a plucked string).
struct Voice {
    std::vector<double> harmonics{1.0};
    Envelope env;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // in semitones
    double brightDecay = 0.0;   // extra decay rate per harmonic number, 1/s
};

class Synth {
public:
    // With loop set, sound that runs past the end wraps to the start, so the clip loops without a seam.
    Synth(int sampleRate, double seconds, bool loop = false);

    int SampleRate() const { return rate; }
    double Seconds() const { return static_cast<double>(buf.size()) / rate; }

    // Adds a note of `hold` seconds (plus its release) starting at `start`; freq glides to `freqEnd` if
    // given.
    void AddNote(const Voice& v, double start, double hold, double freq, double gain, double freqEnd = 0.0);
    // Adds filtered noise whose band-pass centre (or high-pass corner) sweeps from f0 to f1 over the
    // duration.
    void AddNoise(double start, double dur, double f0, double f1, double q, double gain, const Envelope& env,
                  bool highPass = false);
    // Drums.
    void AddKick(double start, double gain);
    void AddSnare(double start, double gain);
    void AddHat(double start, double gain, bool open = false);

    // Scales the mix so its peak sits at `peak` (0..1) and softly limits anything above.
    void Normalise(double peak);
    std::vector<int16_t> ToPcm16() const;

    static double MidiToHz(double midi);

private:
    void Mix(long index, double value);
    double NextNoise();
    static double EnvAt(const Envelope& e, double t, double hold);

    int rate;
    bool loop;
    std::vector<double> buf;
    uint32_t noiseState = 0x9E3779B9u;  // fixed seed: every build writes the same bytes
};

}  // namespace genaudio

// Clips: recipes for the background tune and the short effects (all deterministic).
#include "Clips.h"

#include <array>

namespace genaudio {

namespace {

// ---- voices ---------------------------------------------------------------------------------------

Voice Lead() {
    // harmonics[i] is the strength of partial i + 1. brightDecay fades the upper partials faster:
    // after 0.1 s partial 2 is scaled by exp(-0.3), about 0.74, and partial 7 by exp(-1.8), about
    // 0.17.
    Voice v;
    v.harmonics = {1.0, 0.45, 0.3, 0.18, 0.12, 0.08, 0.05};
    v.env = {0.008, 0.15, 0.55, 0.08};
    v.vibratoHz = 5.5;
    // Depth is in semitones, so the pitch swings by about an eighth of a semitone each way.
    v.vibratoDepth = 0.12;
    v.brightDecay = 3.0;
    return v;
}

Voice Bell() {
    Voice v;
    // The zeros silence the even partials, leaving 1, 3, 5 and 7.
    v.harmonics = {1.0, 0.0, 0.35, 0.0, 0.15, 0.0, 0.06};
    v.env = {0.002, 0.45, 0.0, 0.05};
    v.brightDecay = 4.0;
    return v;
}

Voice Bass() {
    Voice v;
    v.harmonics = {1.0, 0.5, 0.22, 0.1};
    v.env = {0.005, 0.12, 0.7, 0.05};
    return v;
}

Voice Pluck() {
    Voice v;
    v.harmonics = {1.0, 0.35, 0.2, 0.1, 0.05};
    v.env = {0.004, 0.12, 0.25, 0.06};
    v.brightDecay = 6.0;
    return v;
}

Voice Square() {
    Voice v;
    // Odd partials at roughly 1/k strength, the series of a square wave cut off after the seventh.
    v.harmonics = {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};
    v.env = {0.002, 0.2, 0.35, 0.08};
    return v;
}

double Hz(double midi) { return Synth::MidiToHz(midi); }

// ---- background tune: 120 bpm, 16 bars of 4/4 in C major, 32 s, loops seamlessly ------------------

constexpr double kEighth = 0.25;
// A bar lasts 2 s, so the 16 bars fill exactly the 32.0 s given to BGM in AllClips. Change the
// tempo or bar count and that length must follow, or the loop point falls off the beat.
constexpr double kBar = 8 * kEighth;

// Lengths in a melody row must add up to 8, because chords and drums are placed from the bar start
// and not from the melody. Rows with fewer than eight notes are padded with zeros, and a zero
// length marks their end.
struct Note {
    int midi;  // < 0: rest
    int eighths;
};

// Melody: eight bars of tune A, then eight bars of tune B that climb and lead back to A's first note.
const std::array<std::array<Note, 8>, 16> kMelody = {{
    {{{76, 2}, {79, 2}, {84, 2}, {79, 1}, {76, 1}}},
    {{{81, 2}, {79, 1}, {76, 1}, {72, 2}, {76, 2}}},
    {{{77, 2}, {81, 2}, {84, 1}, {81, 1}, {77, 2}}},
    {{{79, 2}, {77, 1}, {76, 1}, {74, 4}}},
    {{{76, 1}, {76, 1}, {79, 2}, {84, 2}, {83, 1}, {84, 1}}},
    {{{81, 2}, {76, 2}, {72, 2}, {74, 1}, {76, 1}}},
    {{{77, 1}, {77, 1}, {81, 2}, {79, 2}, {77, 1}, {74, 1}}},
    {{{79, 2}, {74, 2}, {72, 4}}},
    {{{84, 2}, {81, 1}, {84, 1}, {86, 2}, {84, 2}}},
    {{{83, 2}, {79, 1}, {83, 1}, {86, 4}}},
    {{{84, 1}, {83, 1}, {81, 1}, {79, 1}, {76, 2}, {79, 2}}},
    {{{81, 6}, {-1, 2}}},
    {{{77, 1}, {81, 1}, {84, 2}, {81, 1}, {84, 1}, {89, 2}}},
    {{{86, 2}, {83, 2}, {79, 2}, {83, 2}}},
    {{{84, 2}, {79, 2}, {76, 2}, {79, 2}}},
    {{{74, 2}, {79, 2}, {83, 2}, {79, 2}}},
}};

struct Chord {
    int bass;                // bass root
    std::array<int, 3> tri;  // mid-range voicing
};
// The voicings all lie between 55 and 67, so chord changes move by small steps: C to Am goes from
// 60, 64, 67 to 57, 60, 64.
constexpr Chord C{48, {60, 64, 67}};
constexpr Chord Am{45, {57, 60, 64}};
constexpr Chord F{41, {57, 60, 65}};
constexpr Chord G{43, {55, 59, 62}};

// One chord per half bar.
const std::array<Chord, 32> kChords = {
    C, C, Am, Am, F, F, G, G, C, C, Am, Am, F, F, G, C, F, F, G, G, C, C, Am, Am, F, F, G, G, C, C, G, G,
};

// Adds all parts bar by bar into the same buffer. Start times come from the bar index, so rounding
// does not pile up, and tails running past 32 s wrap to the start because the clip is a loop.
void RenderBgm(Synth& s) {
    const Voice lead = Lead(), bell = Bell(), bass = Bass(), pluck = Pluck();
    for (int bar = 0; bar < 16; ++bar) {
        const double t0 = bar * kBar;
        // melody; in the second half a bell doubles it an octave up for lift
        double t = t0;
        for (const Note& n : kMelody[static_cast<size_t>(bar)]) {
            if (n.eighths == 0) break;
            const double len = n.eighths * kEighth;
            if (n.midi >= 0) {
                // Holding 85% of the length parts repeated notes: a quarter of 0.5 s is held for
                // 0.425 s before its release.
                s.AddNote(lead, t, len * 0.85, Hz(n.midi), 0.22);
                if (bar >= 8) s.AddNote(bell, t, 0.05, Hz(n.midi + 12), 0.05);
            }
            // Rests move the time on too; only their sound is left out.
            t += len;
        }
        for (int half = 0; half < 2; ++half) {
            const Chord& ch = kChords[static_cast<size_t>(bar * 2 + half)];
            const double h0 = t0 + half * 4 * kEighth;
            // Root, octave, fifth, octave: for C that is 48, 60, 55, 60, one per eighth.
            const std::array<int, 4> bassLine = {ch.bass, ch.bass + 12, ch.bass + 7, ch.bass + 12};
            for (int e = 0; e < 4; ++e) {
                s.AddNote(bass, h0 + e * kEighth, kEighth * 0.7, Hz(bassLine[static_cast<size_t>(e)]), 0.3);
                if (e % 2 == 1)  // off-beat chord stabs
                    for (int m : ch.tri) s.AddNote(pluck, h0 + e * kEighth, kEighth * 0.5, Hz(m), 0.06);
            }
        }
        // drums: kick on 1 and 3 (with a skip before 3 on every other bar), snare on 2 and 4, eighth hats
        s.AddKick(t0, 0.55);
        s.AddKick(t0 + 4 * kEighth, 0.55);
        if (bar % 2 == 1) s.AddKick(t0 + 3 * kEighth, 0.35);
        s.AddSnare(t0 + 2 * kEighth, 0.22);
        // The last bar swaps the beat-4 snare for four hits 0.125 s apart, rising in gain from
        // 0.14 to 0.23.
        if (bar == 15) {
            // fill into the loop point
            for (int k = 0; k < 4; ++k) s.AddSnare(t0 + 6 * kEighth + k * kEighth * 0.5, 0.14 + 0.03 * k);
        } else {
            s.AddSnare(t0 + 6 * kEighth, 0.22);
        }
        for (int e = 0; e < 8; ++e) {
            // The open hat marks the last eighth of every fourth bar. Off-beat hats are the louder
            // ones, 0.11 against 0.07.
            const bool open = (bar % 4 == 3) && e == 7;
            s.AddHat(t0 + e * kEighth, e % 2 ? 0.11 : 0.07, open);
        }
    }
    // Has to come last, since it rescales whatever the buffer holds at that moment.
    s.Normalise(0.85);
}

// ---- effects --------------------------------------------------------------------------------------

void RenderClick(Synth& s) {
    // A tone falling an octave, 1400 to 700 Hz, with a 12 ms noise burst on its front for the
    // snap.
    Voice v;
    v.harmonics = {1.0, 0.2};
    v.env = {0.001, 0.04, 0.0, 0.02};
    s.AddNote(v, 0.0, 0.05, 1400, 0.6, 700);
    s.AddNoise(0.0, 0.012, 4000, 3000, 1.0, 0.3, Envelope{0.0005, 0.004, 0.2, 0.006});
    s.Normalise(0.7);
}

void RenderSlider(Synth& s) {
    // Two rising noise sweeps overlap; the higher one starts 0.05 s later and ends at 0.35 s,
    // inside the first.
    s.AddNoise(0.0, 0.42, 600, 4000, 5.0, 1.0, Envelope{0.12, 0.1, 0.8, 0.2});
    s.AddNoise(0.05, 0.3, 3000, 8000, 4.0, 0.4, Envelope{0.08, 0.05, 0.7, 0.15});
    s.Normalise(0.85);
}

void RenderStar(Synth& s) {
    const Voice b = Bell();
    // The second bell is seven semitones higher, 30 ms later and at half the gain, so the two
    // blend into one sparkle.
    s.AddNote(b, 0.0, 0.05, Hz(88), 0.5);
    s.AddNote(b, 0.03, 0.05, Hz(95), 0.25);
    s.Normalise(0.85);
}

// Takes two MIDI notes: a short one, then a longer one that starts 0.01 s after the first one's
// hold ends.
void RenderCoin(Synth& s, int first, int second) {
    const Voice v = Square();
    s.AddNote(v, 0.0, 0.06, Hz(first), 0.4);
    s.AddNote(v, 0.07, 0.22, Hz(second), 0.4);
    s.Normalise(0.8);
}
// Clip::render takes only a Synth, so each pitch pair needs its own function. The second effect
// starts on the note where the first one ends, 88.
void RenderGold1(Synth& s) { RenderCoin(s, 83, 88); }
void RenderGold2(Synth& s) { RenderCoin(s, 88, 95); }

// Four rising notes 0.1 s apart lead to 0.45 s, where the same notes return as a held chord with
// bass, kick and open hat. The later bells sit on top of that chord.
void RenderSucceed(Synth& s) {
    const Voice lead = Lead(), bell = Bell();
    const std::array<int, 4> arp = {72, 76, 79, 84};
    for (size_t i = 0; i < arp.size(); ++i)
        s.AddNote(lead, 0.1 * static_cast<double>(i), 0.09, Hz(arp[i]), 0.3);
    for (int m : {72, 76, 79, 84}) s.AddNote(lead, 0.45, 0.9, Hz(m), 0.16);
    s.AddNote(Bass(), 0.45, 0.9, Hz(48), 0.35);
    for (int i = 0; i < 5; ++i)
        s.AddNote(bell, 0.5 + 0.09 * i, 0.04,
                  Hz(std::array<int, 5>{96, 100, 103, 108, 103}[static_cast<size_t>(i)]), 0.12);
    s.AddKick(0.45, 0.5);
    s.AddHat(0.45, 0.3, true);
    s.Normalise(0.9);
}

void RenderReward(Synth& s) {
    const Voice bell = Bell();
    const std::array<int, 6> arp = {79, 83, 86, 91, 95, 98};
    for (size_t i = 0; i < arp.size(); ++i)
        s.AddNote(bell, 0.07 * static_cast<double>(i), 0.05, Hz(arp[i]), 0.35);
    // Lead returns by value, so the new envelope changes this copy alone.
    Voice pad = Lead();
    pad.env = {0.05, 0.3, 0.5, 0.4};
    for (int m : {67, 71, 74, 79}) s.AddNote(pad, 0.42, 0.5, Hz(m), 0.1);
    s.AddNoise(0.42, 0.7, 7000, 7000, 1.0, 0.04, Envelope{0.02, 0.2, 0.5, 0.4}, true);
    for (int i = 0; i < 6; ++i)
        s.AddNote(bell, 0.5 + 0.11 * i, 0.03,
                  Hz(std::array<int, 6>{103, 98, 107, 103, 110, 107}[static_cast<size_t>(i)]), 0.1);
    s.Normalise(0.9);
}

// The noise sweep and a tone climbing two octaves, 200 to 800 Hz, rise together; the tone reaches
// its top at 0.7 s.
void RenderLaunching(Synth& s) {
    s.AddNoise(0.0, 0.9, 300, 4000, 3.0, 0.9, Envelope{0.5, 0.1, 0.8, 0.3});
    Voice sine;
    sine.env = {0.2, 0.2, 0.8, 0.2};
    s.AddNote(sine, 0.0, 0.7, 200, 0.25, 800);
    s.Normalise(0.85);
}

// The parts follow one another: a wavering creak up to 0.28 s, a pop at 0.32 s sliding from 300 to
// 900 Hz, then three rising bells 0.08 s apart.
void RenderChestOpen(Synth& s) {
    Voice creak;
    creak.harmonics = {1.0, 0.6, 0.5, 0.4, 0.3};
    creak.env = {0.02, 0.1, 0.8, 0.05};
    creak.vibratoHz = 18;
    creak.vibratoDepth = 1.0;
    s.AddNote(creak, 0.0, 0.28, 140, 0.25, 220);
    Voice pop;
    pop.env = {0.001, 0.05, 0.0, 0.02};
    s.AddNote(pop, 0.32, 0.06, 300, 0.6, 900);
    const Voice bell = Bell();
    s.AddNote(bell, 0.38, 0.04, Hz(91), 0.25);
    s.AddNote(bell, 0.46, 0.04, Hz(96), 0.22);
    s.AddNote(bell, 0.54, 0.04, Hz(100), 0.2);
    s.Normalise(0.85);
}

// Two notes step down a semitone, 67 to 66, and the third slides from 65 to 62 over its 0.5 s
// hold.
void RenderFail(Synth& s) {
    Voice horn;
    horn.harmonics = {1.0, 0.7, 0.5, 0.35, 0.25, 0.15};
    horn.env = {0.03, 0.1, 0.8, 0.08};
    horn.vibratoHz = 6;
    horn.vibratoDepth = 0.3;
    s.AddNote(horn, 0.0, 0.28, Hz(67), 0.3);
    s.AddNote(horn, 0.35, 0.28, Hz(66), 0.3);
    s.AddNote(horn, 0.7, 0.5, Hz(65), 0.3, Hz(62));
    s.Normalise(0.8);
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. For a clip
// that does not loop, the seconds must cover the last note's release, because Synth drops samples
// beyond the end.
const std::vector<Clip>& AllClips() {
    static const std::vector<Clip> clips = {
        {"BGM", 32.0, true, RenderBgm},
        {"Btn_OnClick", 0.12, false, RenderClick},
        {"Succeed", 2.0, false, RenderSucceed},
        {"Star", 0.6, false, RenderStar},
        {"Gold1", 0.4, false, RenderGold1},
        {"Gold2", 0.4, false, RenderGold2},
        {"Reward", 1.5, false, RenderReward},
        {"Slider", 0.45, false, RenderSlider},
        {"Lauching", 1.0, false, RenderLaunching},
        {"ChestOpen", 0.8, false, RenderChestOpen},
        {"Fail", 1.3, false, RenderFail},
    };
    return clips;
}

}  // namespace genaudio

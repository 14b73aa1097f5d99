// Ease: the easing curves of tweens, mapping a time fraction in [0, 1] to a progress fraction.
// Every curve gives 0 at 0 and 1 at 1; the Back curves leave [0, 1] in between.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,     // pulls back below the start first; amplitude = overshoot (1.70158 by default)
    OutBack,    // overshoots past the end, then settles; amplitude = overshoot
    InOutBack,  // both; amplitude = overshoot
    // Flashes between start and end: amplitude = number of flashes n (rounded, 1 by default).
    // The curve is 2n+1 equal legs, each an in-out quadratic, alternating start->end and
    // end->start and finishing on the end value (n = 0 is InOutQuad).
    InOutFlash,
};

// The curve of a tween that sets none: OutQuad (a sequence's own timeline and a shake default to
// Linear, so the parts of a sequence keep their own timing).
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// The amplitude a curve uses when SetEase names none.
float DefaultEaseAmplitude(Ease ease);

// Progress at time fraction t (clamped to [0, 1]).
float EaseValue(Ease ease, float t, float amplitude);
inline float EaseValue(Ease ease, float t) { return EaseValue(ease, t, DefaultEaseAmplitude(ease)); }

}  // namespace engine

// Ease: the easing formulas.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns a time fraction into progress by one closed formula per curve. EaseValue clamps the time,
// settles both end points itself and then switches on the curve; the flash curve is built from
// repeated in-out quadratics. No state is kept, so a curve can be sampled in any order.
constexpr float kPi = 3.14159265358979f;

float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// With amplitude 1 there are 3 legs. At t = 0.4, x = 1.2 falls in leg 1 at 0.2 of its length; the
// quadratic gives 0.08, and the odd leg returns 0.92.
float Flash(float t, float amplitude) {
    const int flashes = std::max(0, static_cast<int>(std::lround(amplitude)));
    const int legs = 2 * flashes + 1;
    const float x = t * static_cast<float>(legs);
    // The cap keeps a t just below 1, whose product may round up to legs, inside the last leg.
    const int leg = std::min(legs - 1, static_cast<int>(x));
    const float s = InOutQuad(x - static_cast<float>(leg));
    return leg % 2 == 0 ? s : 1 - s;  // even legs run start->end, odd legs back
}

}  // namespace

float DefaultEaseAmplitude(Ease ease) { return ease == Ease::InOutFlash ? 1.0f : kDefaultOvershoot; }

float EaseValue(Ease ease, float t, float a) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The end points are exact whatever rounding the formulas do.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    // Time left; the Out curves are their In curves mirrored as 1 - f(u).
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - u * u;
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (1 + std::sqrt(1 - 4 * u * u));
        case Ease::InBack:
            // With a = 1.70158, t = 0.5 gives about 0.338 - 0.425 = -0.088, below the start.
            return (a + 1) * t * t * t - a * t * t;
        case Ease::OutBack:
            return 1 - ((a + 1) * u * u * u - a * u * u);
        case Ease::InOutBack: {
            const float s = a * 1.525f;  // keeps the overshoot of each half like the single curves'
            if (t < 0.5f) {
                const float x = 2 * t;
                return 0.5f * (x * x * ((s + 1) * x - s));
            }
            // Runs from -1 to 0 over the second half; at -1 the formula gives 0.5, meeting the
            // first half.
            const float x = 2 * t - 2;
            return 0.5f * (x * x * ((s + 1) * x + s) + 2);
        }
        case Ease::InOutFlash:
            return Flash(t, a);
    }
    return t;
}

}  // namespace engine

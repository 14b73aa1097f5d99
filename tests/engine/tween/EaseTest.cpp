// The easing curves: exact end points, overshoot where a curve promises it, the flash legs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float min, max;  // bounds of the curve over [0, 1], +-0.01
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, HitsEndPointsAndStaysInItsRange) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    // Outside [0, 1] time is clamped.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    float lo = 1, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float v = EaseValue(c.ease, static_cast<float>(i) / 1000);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_NEAR(lo, c.min, 0.01f);
    EXPECT_NEAR(hi, c.max, 0.01f);
}

// Back overshoot of 1.70158 reaches about 10% beyond the range.
INSTANTIATE_TEST_SUITE_P(
    All, EaseCurve,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0, 1}, EaseCase{"InQuad", Ease::InQuad, 0, 1},
                      EaseCase{"OutQuad", Ease::OutQuad, 0, 1}, EaseCase{"InOutQuad", Ease::InOutQuad, 0, 1},
                      EaseCase{"InCubic", Ease::InCubic, 0, 1}, EaseCase{"OutCubic", Ease::OutCubic, 0, 1},
                      EaseCase{"InOutCubic", Ease::InOutCubic, 0, 1}, EaseCase{"InSine", Ease::InSine, 0, 1},
                      EaseCase{"OutSine", Ease::OutSine, 0, 1}, EaseCase{"InOutSine", Ease::InOutSine, 0, 1},
                      EaseCase{"InCirc", Ease::InCirc, 0, 1}, EaseCase{"OutCirc", Ease::OutCirc, 0, 1},
                      EaseCase{"InOutCirc", Ease::InOutCirc, 0, 1},
                      EaseCase{"InBack", Ease::InBack, -0.1f, 1}, EaseCase{"OutBack", Ease::OutBack, 0, 1.1f},
                      EaseCase{"InOutBack", Ease::InOutBack, -0.1f, 1.1f},
                      EaseCase{"InOutFlash", Ease::InOutFlash, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, InOutCurvesPassTheMiddle) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutCirc, Ease::InOutBack})
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
}

TEST(Ease, OutQuadIsTheDefaultAndFastFirst) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
}

TEST(Ease, BackAmplitudeSetsTheOvershoot) {
    // Without overshoot OutBack is a cubic ease that never leaves [0, 1].
    float hi = 0;
    for (int i = 0; i <= 100; ++i) hi = std::max(hi, EaseValue(Ease::OutBack, i / 100.0f, 0.0f));
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3.0f), EaseValue(Ease::OutBack, 0.7f, 1.0f));
}

TEST(Ease, FlashRunsThereBackAndThereAgain) {
    // One flash: three legs, at the end after the first, back at the start after the second.
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 1.0f / 3), 1.0f, 1e-4f);
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 2.0f / 3), 0.0f, 1e-4f);
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 1.0f / 6), 0.5f, 1e-4f);
    // Two flashes: five legs.
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 0.2f, 2.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 0.8f, 2.0f), 0.0f, 1e-4f);
    // No flash: a plain in-out curve.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutFlash, 0.3f, 0.0f), EaseValue(Ease::InOutQuad, 0.3f));
}

}  // namespace

// Tweens of values and transforms: delays, start values, loops, control through handles, shakes
// and rotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Builds tweens on a scene, advances it in fixed steps and compares the animated value with one
// worked out from the elapsed time. Options are chained on before the first frame runs, while a
// kept handle pauses, finishes or kills its tween between frames. Counters raised in callbacks
// show whether a tween started, looped or ended, and how often. Rotations are compared by the
// angle between them, because one orientation has several Euler forms.
float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign is dropped. Rounding can push the dot product of
    // unit quaternions just above 1, where acos would return NaN.
    const float d = std::min(1.0f, std::fabs(Quat::Dot(a, b)));
    // The dot product is the cosine of half the angle, hence the factor 2; the last factor turns
    // radians into degrees.
    return 2 * std::acos(d) * 57.29578f;
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    float v = 0;
    tw->Value(0, 1, 1.0f, [&](float x) { v = x; });
    RunFor(0.5f);
    // Half way through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear curve would give 0.5.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
}

TEST_F(TweenFixture, FloatReadsThroughGetterAndEndsExactly) {
    float alpha = 0.2f;
    int updates = 0;
    bool done = false;
    tw->Float([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { done = true; });
    RunFor(0.25f);
    // Half of the way from 0.2 to 1.0: 0.2 + 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(alpha, 0.6f, 1e-4f);
    RunFor(0.3f);
    EXPECT_TRUE(done);
    // Compared exactly: the last frame must land on the end value itself, not on a rounded
    // interpolation.
    EXPECT_EQ(alpha, 1.0f);
    // The two runs make 15 + 18 = 33 frames, but the tween ends with the 30th, so the last three
    // must add no update.
    EXPECT_EQ(updates, 30);  // one per frame up to and including the last
}

TEST_F(TweenFixture, DelayWaitsAndStartValueIsReadAfterIt) {
    GameObject* o = scene.CreateObject("o");
    int starts = 0;
    tw->LocalMove(o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    o->transform.SetLocalPosition({2, 0, 0});  // after creation, before the start
    RunFor(0.4f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(o->transform.GetLocalPosition().x, 2.0f);
    o->transform.SetLocalPosition({4, 0, 0});
    RunFor(0.6f);  // 1.0 s: half way from where it was when the delay ended
    EXPECT_EQ(starts, 1);
    // 4 + 0.5 * (10 - 4) = 7. A start value read at creation would give 5, and one read after the
    // first move 6.
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenFixture, LocalAxisTweenLeavesTheOtherAxes) {
    GameObject* o = scene.CreateObject("o");
    o->transform.SetLocalPosition({1, 2, 3});
    // Both tweens run on one object in the same frames, so each may write back only its own axis
    // or it would undo the other's progress.
    tw->LocalMoveX(o, 5, 0.5f);
    tw->LocalMoveY(o, -2, 0.5f).SetRelative();  // by -2
    RunFor(0.6f);
    // X goes to 5 as an absolute target, Y ends at 2 - 2 = 0 because it is relative, and Z keeps
    // its 3.
    EXPECT_EQ(o->transform.GetLocalPosition(), (Vec3{5, 0, 3}));
}

TEST_F(TweenFixture, WorldMoveUnderAMovedParent) {
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    parent->transform.SetLocalPosition({10, 0, 0});
    parent->transform.SetLocalScale({2, 2, 1});
    tw->Move(child, {12, 4, 0}, 0.5f);
    RunFor(0.6f);
    const Vec3 p = child->transform.GetPosition();
    EXPECT_NEAR(p.x, 12, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    // The world target is converted through the parent: (12 - 10) / 2 = 1.
    EXPECT_NEAR(child->transform.GetLocalPosition().x, 1, 1e-4f);
}

// One moment in the life of a looping tween, with what must hold then. A count of -1 loops without
// end, so such a case is never complete.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    float at;       // seconds
    float x;        // position at that time (1 s loops, 0 -> 2, linear)
    int steps;      // loops completed by then
    bool complete;  // finished by then
};

class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// Yoyo runs odd-numbered passes forward and even ones back. At 1.25 s the second pass is a quarter
// done, so x is 2 - 0.25 * 2 = 1.5 with one step counted. Restart begins each pass at 0 again, so
// 2.25 s gives 0.25 * 2 = 0.5.
TEST_P(Loops, ValueAndStepsAtATime) {
    const LoopCase& c = GetParam();
    GameObject* o = scene.CreateObject("o");
    int steps = 0, done = 0;
    auto h = tw->LocalMoveX(o, 2, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++done; });
    RunFor(c.at, 0.01f);
    EXPECT_NEAR(o->transform.GetLocalPosition().x, c.x, 1e-4f);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(done, c.complete ? 1 : 0);
    // A tween that has completed is no longer active, so the handle's state must agree with the
    // completion count.
    EXPECT_EQ(h.IsActive(), !c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Loops,
    ::testing::Values(LoopCase{"YoyoThere", LoopType::Yoyo, 2, 0.5f, 1.0f, 0, false},
                      LoopCase{"YoyoTurned", LoopType::Yoyo, 2, 1.25f, 1.5f, 1, false},
                      LoopCase{"YoyoBack", LoopType::Yoyo, 2, 2.5f, 0.0f, 2, true},
                      LoopCase{"YoyoOddEndsThere", LoopType::Yoyo, 3, 3.2f, 2.0f, 3, true},
                      LoopCase{"RestartAgain", LoopType::Restart, 3, 1.5f, 1.0f, 1, false},
                      LoopCase{"RestartThird", LoopType::Restart, 3, 2.25f, 0.5f, 2, false},
                      LoopCase{"RestartEnd", LoopType::Restart, 3, 3.5f, 2.0f, 3, true},
                      LoopCase{"UnlimitedYoyo", LoopType::Yoyo, -1, 7.5f, 1.0f, 7, false},
                      LoopCase{"UnlimitedRestart", LoopType::Restart, -1, 10.25f, 0.5f, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, LongStepCrossesSeveralLoopsAtOnce) {
    float v = 0;
    int steps = 0;
    tw->Value(0, 1, 0.1f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] {
        ++steps;
    });
    Run(1, 0.35f);
    // One frame of 0.35 s spans three whole loops of 0.1 s, and each must report its step; the
    // 0.05 s left over puts the fourth half way.
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, UnlimitedLoopsRunUntilKilled) {
    GameObject* o = scene.CreateObject("o");
    bool completed = false;
    auto h = tw->LocalMoveX(o, 210, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    // Start beyond any reachable position, so the first sample replaces both bounds.
    float lo = 1e9f, hi = -1e9f;
    // 1800 frames are 30 s, or 15 passes of 2 s, so both ends are reached repeatedly.
    for (int i = 0; i < 60 * 30; ++i) {
        Run(1);
        lo = std::min(lo, o->transform.GetLocalPosition().x);
        hi = std::max(hi, o->transform.GetLocalPosition().x);
    }
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_NEAR(lo, 0, 1e-3f);
    EXPECT_NEAR(hi, 210, 1e-3f);
    Run(30);  // 30.5 s: a quarter into the 16th pass, a way back
    h.Kill();
    const float at = o->transform.GetLocalPosition().x;
    // On the way back a quarter of the distance is already undone: 210 * 0.75 = 157.5.
    EXPECT_NEAR(at, 157.5f, 1e-2f);
    Run(60);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(o->transform.GetLocalPosition().x, at);
    EXPECT_EQ(tw->GetActiveCount(), 0);
}

TEST_F(TweenFixture, KillLeavesTheValueAndSkipsCompletion) {
    float v = 0;
    int done = 0;
    auto h = tw->Value(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    RunFor(0.5f);
    h.Kill();
    // Long enough to pass the tween's normal end, so a kill that merely postponed it would show.
    RunFor(1.0f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, KillWithCompletionJumpsToTheEnd) {
    float v = 0;
    int done = 0, ticks = 0;
    auto h = tw->Value(0, 1, 1.0f, [&](float x) { v = x; }).OnComplete([&] { ++done; });
    auto timer = tw->Delay(5.0f, [&] { ++ticks; });
    RunFor(0.25f);
    // Unlike a plain kill, this applies the end value and runs the completion callback at once,
    // within the call.
    h.Kill(true);
    timer.Complete();  // the delayed call runs now
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ticks, 1);
    // Runs past both natural ends, at 1 s and 5 s, to show that neither callback fires a second
    // time.
    RunFor(6.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(timer.IsActive());
}

TEST_F(TweenFixture, StoredTimerPausedAndKilledNeverFires) {
    // A fail timer: kept, paused, killed, cleared; its handle stays safe after.
    int fails = 0;
    GameObject* lead = scene.CreateObject("lead");
    TweenHandle failSeq = tw->Delay(
        8.0f, [&] { ++fails; }, lead);
    RunFor(4.0f);
    EXPECT_TRUE(failSeq.IsPlaying());
    failSeq.Pause();
    // A paused tween still exists and can be resumed, so it counts as active though not as
    // playing.
    EXPECT_TRUE(failSeq.IsActive());
    EXPECT_FALSE(failSeq.IsPlaying());
    failSeq.Kill();
    // 4 s were played before the pause, so 10 s more would carry the 8 s timer well past its end.
    RunFor(10.0f);
    EXPECT_EQ(fails, 0);
    failSeq.Kill();  // again, long after: nothing
    failSeq.Pause();
    EXPECT_FALSE(failSeq.IsActive());
    failSeq = {};
    EXPECT_FALSE(failSeq.IsActive());
}

TEST_F(TweenFixture, PausedTweenHoldsUntilPlayed) {
    float v = 0;
    auto h = tw->Value(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    RunFor(0.25f);
    h.Pause();
    RunFor(1.0f);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    h.Play();
    RunFor(0.5f);
    // The second spent paused does not count: 0.25 s + 0.5 s of playing time gives 0.75.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
}

TEST_F(TweenFixture, HandleOutlivesTheSystem) {
    TweenHandle h;
    {
        // The inner scene owns the tween system, so leaving the block destroys both while the
        // handle lives on.
        Scene other;
        auto* sys = other.AddService(std::make_unique<TweenSystem>());
        h = sys->Delay(1.0f, [] {});
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    // With the system gone, control calls through the handle must do nothing and must not touch
    // the freed tween.
    h.Kill(true);
    h.Complete();
}

TEST_F(TweenFixture, ShakeReturnsToItsStartAndFadesOut) {
    GameObject* star = scene.CreateObject("star");
    star->transform.SetLocalScale({1.6f, 1.6f, 1});
    std::vector<float> dev;
    bool done = false;
    tw->Sequence()
        .Append(tw->Scale(star, 1.0f, 0.2f))
        .Append(tw->ShakeScale(star, 0.6f, 0.5f, 6, 10, true))
        .OnComplete([&] { done = true; });
    RunFor(0.2f, 0.01f);
    // Sampling starts once the 0.2 s scale down to 1 is over, so the deviations are measured from
    // the shake's own start value and not from 1.6.
    while (!done) {
        Run(1, 0.01f);
        dev.push_back((star->transform.GetLocalScale() - Vec3{1, 1, 1}).Length());
    }
    EXPECT_EQ(star->transform.GetLocalScale(), (Vec3{1, 1, 1}));
    // The 0.6 s shake takes about 60 steps of 0.01 s. The lower bound also ensures that the thirds
    // below are not empty.
    ASSERT_GE(dev.size(), 55u);
    const auto third = static_cast<std::ptrdiff_t>(dev.size() / 3);
    // A shake keeps passing near its start, so single samples say little; the peaks of the first
    // and last third are compared instead.
    const float first = *std::max_element(dev.begin(), dev.begin() + third);
    const float last = *std::max_element(dev.end() - third, dev.end());
    EXPECT_GT(first, 0.3f);         // the first offsets reach most of the strength (0.5 per axis)
    EXPECT_LT(last, first * 0.6f);  // and shrink towards the end
}

TEST_F(TweenFixture, ShakeIsAPureFunctionOfTheSeed) {
    auto trace = [](uint64_t seed) {
        // Each trace gets its own scene, seeded before the shake is made, so no random state
        // carries over from another run.
        Scene s;
        s.random.Seed(seed);
        auto* sys = s.AddService(std::make_unique<TweenSystem>());
        GameObject* o = s.CreateObject("o");
        sys->ShakeScale(o, 0.5f, 0.2f, 4, 20, true);
        std::vector<float> xs;
        // 30 frames cover 0.5 s, more than the 0.2 s shake, so the trace includes its return to
        // rest.
        for (int i = 0; i < 30; ++i) {
            s.Frame(1.0f / 60);
            xs.push_back(o->transform.GetLocalScale().x);
        }
        return xs;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST_F(TweenFixture, ShakeWithoutRandomnessSwingsBackAndForth) {
    GameObject* o = scene.CreateObject("o");
    // 4 offsets over 0.5 s: one at each 0.1 s, alternating sides of the start, not fading.
    tw->ShakeScale(o, 0.5f, 1.0f, 4, 0, false);
    std::vector<Vec3> peaks;
    for (int i = 0; i < 4; ++i) {
        // 10 steps of 0.01 s bring each sample onto the moment an offset is reached; sampling
        // between them would catch the swing part way.
        Run(10, 0.01f);
        peaks.push_back(o->transform.GetLocalScale() - Vec3{1, 1, 1});
    }
    for (int i = 1; i < 4; ++i) {
        // Neighbouring peaks are equal and opposite, so they cancel; equal lengths show that
        // nothing fades.
        EXPECT_NEAR((peaks[i] + peaks[i - 1]).Length(), 0, 1e-4f);
        EXPECT_NEAR(peaks[i].Length(), peaks[0].Length(), 1e-4f);
    }
    // Without this, a shake that never moved would pass the checks above, as zero offsets also
    // cancel.
    EXPECT_GT(peaks[0].Length(), 0.5f);
}

TEST_F(TweenFixture, RotateAddedToThePresentRotation) {
    GameObject* box = scene.CreateObject("box");
    box->transform.SetLocalEulerAngles({0, 0, 30});
    const Quat start = box->transform.GetRotation();
    tw->Rotate(box, {0, 360, 0}, 0.5f, RotateMode::Add).SetEase(Ease::Linear);
    RunFor(0.25f);
    // Multiplying on the left applies the turn about the world's Y axis after the start rotation.
    // A full turn ends where it began, so only this half-way check shows that the box turned at
    // all. The tolerance is wide because acos near 1 magnifies float rounding: one step below 1
    // already reads as about 0.04 degrees.
    EXPECT_NEAR(Angle(box->transform.GetRotation(), Quat::AxisAngle({0, 1, 0}, 180) * start), 0, 0.1f);
    RunFor(0.3f);
    EXPECT_NEAR(Angle(box->transform.GetRotation(), start), 0, 0.1f);
}

TEST_F(TweenFixture, RotateModesTurnDifferentWays) {
    GameObject* fast = scene.CreateObject("fast");
    GameObject* beyond = scene.CreateObject("beyond");
    tw->LocalRotate(fast, {0, 0, 270}, 1.0f).SetEase(Ease::Linear);  // the short way: -90
    tw->LocalRotate(beyond, {0, 0, 270}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    RunFor(0.5f);
    // Half of the short way is -45, while the mode that takes the angles as given is at 270 / 2 =
    // 135, half a turn apart.
    EXPECT_NEAR(Angle(fast->transform.GetLocalRotation(), Quat::Euler(0, 0, -45)), 0, 0.1f);
    EXPECT_NEAR(Angle(beyond->transform.GetLocalRotation(), Quat::Euler(0, 0, 135)), 0, 0.1f);
    RunFor(0.6f);
    // Both ways end in the same orientation, since -90 and 270 degrees coincide.
    EXPECT_NEAR(Angle(fast->transform.GetLocalRotation(), Quat::Euler(0, 0, 270)), 0, 0.1f);
    EXPECT_NEAR(Angle(beyond->transform.GetLocalRotation(), Quat::Euler(0, 0, 270)), 0, 0.1f);
}

TEST_F(TweenFixture, OutBackScaleOvershootsThenSettles) {
    GameObject* panel = scene.CreateObject("panel");
    panel->transform.SetLocalScale({0, 0, 0});
    bool done = false;
    tw->Scale(panel, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    float hi = 0;
    while (!done) {
        Run(1);
        // Scaling from 0 to 1 makes the scale equal to the eased value, so the highest sample is
        // the curve's overshoot, about 1.1 at its peak.
        hi = std::max(hi, panel->transform.GetLocalScale().x);
    }
    EXPECT_GT(hi, 1.05f);
    EXPECT_EQ(panel->transform.GetLocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenFixture, CompletingUnlimitedLoopsEndsTheLoopUnderWay) {
    GameObject* o = scene.CreateObject("o");
    int done = 0;
    auto h = tw->LocalMoveX(o, 2, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
    RunFor(1.5f);  // half way back in the second loop
    h.Complete();
    // Endless loops have no final end, so completing finishes the pass under way. The second yoyo
    // pass runs back from 2, so its end is 0.
    EXPECT_EQ(o->transform.GetLocalPosition().x, 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
}

}  // namespace

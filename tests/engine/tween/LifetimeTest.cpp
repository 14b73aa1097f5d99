// Lifetime: tweens bound to objects that are destroyed, callbacks that kill or make tweens while
// the tweens are being advanced, killing by target. Run under ASan: a touch of a freed object fails.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

class Fader : public ComponentT<Fader> {
public:
    static constexpr std::string_view kTypeName = "Fader";
    float alpha = 0;
};

TEST_F(TweenFixture, DestroyedTargetIsNeverTouchedOrCalledBack) {
    GameObject* o = scene.CreateObject("o");
    Fader* fader = o->AddComponent<Fader>();
    int moves = 0, fades = 0, completions = 0;
    tw->LocalMove(o, {5, 0, 0}, 1.0f).OnUpdate([&] { ++moves; }).OnComplete([&] { ++completions; });
    tw->Float([fader] { return fader->alpha; }, [&, fader](float a) { fader->alpha = a, ++fades; }, 1.0f,
              1.0f)
        .SetTarget(fader)
        .OnComplete([&] { ++completions; });
    auto delayed = tw->Delay(
        0.5f, [&] { ++completions; }, o);
    RunFor(0.25f);
    EXPECT_EQ(moves, 15);
    EXPECT_EQ(fades, 15);
    scene.Destroy(o);  // awaiting destruction: this frame's tween stage must leave it alone
    Run(1);
    EXPECT_EQ(moves, 15);
    EXPECT_EQ(fades, 15);
    RunFor(2.0f);  // freed by now
    EXPECT_EQ(moves, 15);
    EXPECT_EQ(fades, 15);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_EQ(tw->GetActiveCount(), 0);
}

TEST_F(TweenFixture, DestroyedComponentTargetStopsItsTween) {
    GameObject* o = scene.CreateObject("o");
    Fader* fader = o->AddComponent<Fader>();
    int fades = 0;
    auto h =
        tw->Float([fader] { return fader->alpha; }, [&, fader](float a) { fader->alpha = a, ++fades; }, 1, 1)
            .SetTarget(fader);
    RunFor(0.1f);
    scene.Destroy(fader);
    RunFor(1.0f);
    EXPECT_EQ(fades, 6);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, SequenceStopsWhenAPartLosesItsObject) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    int later = 0;
    auto seq = tw->Sequence()
                   .Append(tw->LocalMoveX(b, 1, 0.2f))
                   .Append(tw->LocalMoveX(a, 1, 0.5f))
                   .AppendCallback([&] { ++later; })  // may rely on a
                   .Append(tw->LocalMoveX(b, 2, 0.5f));
    RunFor(0.3f);
    scene.Destroy(a);
    RunFor(2.0f);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(b->transform.GetLocalPosition().x, 1.0f);  // the rest never ran
}

TEST_F(TweenFixture, FinishedPartMayDestroyItsObject) {
    // Fade out, destroy, go on: the part is done with its object, so the sequence runs on.
    GameObject* a = scene.CreateObject("a");
    int later = 0;
    auto seq = tw->Sequence()
                   .Append(tw->LocalMoveX(a, 1, 0.2f).OnComplete([&] { scene.Destroy(a); }))
                   .AppendInterval(0.3f)
                   .AppendCallback([&] { ++later; });
    RunFor(1.0f);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, CallbackKillsItsOwnSequence) {
    int before = 0, after = 0, done = 0;
    SequenceHandle seq = tw->Sequence();
    seq.AppendInterval(0.5f)
        .AppendCallback([&] {
            ++before;
            seq.Kill();
        })
        .AppendCallback([&] { ++after; })  // same point: must not run
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++after; })
        .OnComplete([&] { ++done; });
    RunFor(2.0f);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, CallbackCompletesItsOwnTween) {
    float v = 0;
    int done = 0;
    TweenHandle h;
    h = tw->Value(0, 1, 1.0f, [&](float x) { v = x; })
            .OnUpdate([&] {
                if (v > 0.3f) h.Kill(true);
            })
            .OnComplete([&] { ++done; });
    RunFor(1.0f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, CallbacksMakeAndKillTweensMidAdvance) {
    // The first tween's callback kills the second (later in this frame's order) and makes a third,
    // which starts advancing in the next frame.
    std::vector<int64_t> thirdFrames;
    int secondUpdates = 0;
    TweenHandle second;
    tw->Delay(0.1f, [&] {
        second.Kill();
        for (int i = 0; i < 50; ++i)  // enough to move the list's storage
            tw->Value(0, 1, 0.05f, [&](float) { thirdFrames.push_back(scene.time.frameCount); });
    });
    second = tw->Value(0, 1, 1.0f, [](float) {}).OnUpdate([&] { ++secondUpdates; });
    Run(12);
    EXPECT_EQ(secondUpdates, 5);
    ASSERT_FALSE(thirdFrames.empty());
    EXPECT_EQ(thirdFrames.front(), 7);
    EXPECT_EQ(thirdFrames.size(), 50u * 3);  // 3 frames each (0.05 s)
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenFixture, KillTweensOfFindsPartsInsideSequences) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    int done = 0;
    tw->LocalMoveX(a, 1, 1.0f);
    tw->Sequence().AppendInterval(0.2f).Append(tw->LocalMoveY(a, 1, 1.0f)).OnComplete([&] { ++done; });
    auto other = tw->LocalMoveX(b, 1, 1.0f).OnComplete([&] { ++done; });
    RunFor(0.5f);
    EXPECT_EQ(tw->KillTweensOf(a), 2);
    const Vec3 at = a->transform.GetLocalPosition();
    RunFor(1.0f);
    EXPECT_EQ(a->transform.GetLocalPosition(), at);
    EXPECT_EQ(done, 1);  // b's own
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(tw->KillTweensOf(a), 0);
}

TEST_F(TweenFixture, KillTweensOfWithCompletionEndsThem) {
    GameObject* a = scene.CreateObject("a");
    int done = 0;
    tw->LocalMoveX(a, 3, 1.0f).OnComplete([&] { ++done; });
    RunFor(0.2f);
    EXPECT_EQ(tw->KillTweensOf(a, true), 1);
    EXPECT_EQ(a->transform.GetLocalPosition().x, 3.0f);
    EXPECT_EQ(done, 1);
}

}  // namespace

// Sequences: when intervals and callbacks fire at a given frame rate, placement, start values read
// when the sequence reaches a part, loops and eased timelines.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "base/Log.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct TimingCase {
    const char* name;
    float fps;
    float interval;
    int64_t frame;  // the frame in which the callback runs
};

class IntervalTiming : public TweenFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(IntervalTiming, CallbackRunsInTheFrameTheIntervalEnds) {
    const TimingCase& c = GetParam();
    int64_t firedAt = -1;
    int calls = 0;
    tw->Sequence().AppendInterval(c.interval).AppendCallback([&] {
        firedAt = scene.time.frameCount;
        ++calls;
    });
    Run(static_cast<int>(c.frame) + 30, 1.0f / c.fps);
    EXPECT_EQ(firedAt, c.frame);
    EXPECT_EQ(calls, 1);
}

// 25 steps of 0.02f sum to just under 0.5: still the 25th frame.
INSTANTIATE_TEST_SUITE_P(
    Rates, IntervalTiming,
    ::testing::Values(TimingCase{"Half60", 60, 0.5f, 30}, TimingCase{"Half50", 50, 0.5f, 25},
                      TimingCase{"Eight60", 60, 8.0f, 480}, TimingCase{"Eight50", 50, 8.0f, 400},
                      TimingCase{"Third60", 60, 0.3f, 18}, TimingCase{"OffGrid60", 60, 0.51f, 31},
                      TimingCase{"Zero60", 60, 0.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, StarSequenceCallbacksFollowTheirIntervals) {
    // Callbacks with 0.5 s between them; a last one in the same step as the third.
    std::vector<std::pair<int, int64_t>> log;
    auto seq = tw->Sequence();
    for (int i = 0; i < 3; ++i) {
        seq.AppendCallback([&, i] { log.push_back({i, scene.time.frameCount}); });
        if (i < 2) seq.AppendInterval(0.5f);
    }
    seq.AppendCallback([&] { log.push_back({9, scene.time.frameCount}); });
    Run(90);
    const std::vector<std::pair<int, int64_t>> want{{0, 1}, {1, 30}, {2, 60}, {9, 60}};
    EXPECT_EQ(log, want);
}

TEST_F(TweenFixture, PartsPlayInOrderAndJoinRunsAlongside) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    std::vector<std::string> log;
    tw->Sequence()
        .Append(tw->LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
        .Join(tw->LocalMoveY(b, 2, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(tw->LocalMoveX(a, 3, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    RunFor(0.25f);
    EXPECT_NEAR(a->transform.GetLocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->transform.GetLocalPosition().y, 2.0f, 1e-4f);
    RunFor(0.5f);  // 0.75 s: the second move, started from where the first ended, is half way
    EXPECT_NEAR(a->transform.GetLocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "cb"}));
    RunFor(0.5f);
    EXPECT_NEAR(a->transform.GetLocalPosition().x, 3.0f, 1e-6f);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(TweenFixture, InsertPlacesAtAnAbsoluteTime) {
    std::vector<int64_t> frames;
    tw->Sequence()
        .AppendInterval(1.0f)
        .InsertCallback(0.25f, [&] { frames.push_back(scene.time.frameCount); })
        .Insert(0.5f,
                tw->Value(0, 1, 0.1f, [](float) {}).OnStart([&] { frames.push_back(scene.time.frameCount); }))
        .AppendCallback([&] { frames.push_back(scene.time.frameCount); });
    Run(70);
    EXPECT_EQ(frames, (std::vector<int64_t>{15, 30, 60}));
}

TEST_F(TweenFixture, StartValueIsReadWhenTheSequenceReachesThePart) {
    GameObject* o = scene.CreateObject("o");
    tw->Sequence().AppendInterval(0.5f).Append(tw->LocalMoveX(o, 10, 0.5f).SetEase(Ease::Linear));
    RunFor(0.25f);
    o->transform.SetLocalPosition({4, 0, 0});  // moved by someone else before the tween's turn
    RunFor(0.5f);                              // 0.75 s: half of the move
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenFixture, PartDelayCountsInTheTimeline) {
    GameObject* o = scene.CreateObject("o");
    bool done = false;
    tw->Sequence()
        .Append(tw->LocalMoveX(o, 1, 0.3f))
        .Append(tw->LocalMoveX(o, 5, 0.5f).SetDelay(0.2f))
        .OnComplete([&] { done = true; });
    RunFor(0.4f);  // inside the second part's delay: still at the first's end
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 1.0f, 1e-6f);
    RunFor(0.58f);
    EXPECT_FALSE(done);
    RunFor(0.04f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o->transform.GetLocalPosition().x, 5.0f);
}

TEST_F(TweenFixture, RestartLoopsReplayPartsAndCallbacks) {
    GameObject* o = scene.CreateObject("o");
    int ticks = 0, steps = 0, done = 0;
    tw->Sequence()
        .AppendCallback([&] { ++ticks; })
        .Append(tw->LocalMoveX(o, 2, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    RunFor(0.75f);  // second loop, half way: back from the start
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(steps, 1);
    RunFor(1.0f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->transform.GetLocalPosition().x, 2.0f);
}

TEST_F(TweenFixture, YoyoSequenceRunsBackThroughItsParts) {
    GameObject* o = scene.CreateObject("o");
    auto seq = tw->Sequence()
                   .Append(tw->LocalMoveX(o, 1, 0.5f).SetEase(Ease::Linear))
                   .Append(tw->LocalMoveX(o, 3, 0.5f).SetEase(Ease::Linear))
                   .SetLoops(2, LoopType::Yoyo);
    RunFor(1.25f);  // back half way through the second part
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 2.0f, 1e-4f);
    RunFor(0.5f);  // back through the first part
    EXPECT_NEAR(o->transform.GetLocalPosition().x, 0.5f, 1e-4f);
    RunFor(0.3f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(o->transform.GetLocalPosition().x, 0.0f);
}

TEST_F(TweenFixture, FlashEasedFlightEndsOnTimeAtItsTarget) {
    // A coin's flight: two moves, the second delayed, the whole timeline eased with a flash.
    GameObject* coin = scene.CreateObject("coin");
    int landed = 0;
    auto seq = tw->Sequence()
                   .Append(tw->Move(coin, {1, 1, 0}, 0.3f))
                   .Append(tw->Move(coin, {5, 8, 0}, 0.5f).SetDelay(0.2f))
                   .SetEase(Ease::InOutFlash)
                   .OnComplete([&] { ++landed; });
    EXPECT_FLOAT_EQ(seq.GetDuration(), 1.0f);
    RunFor(0.98f);
    EXPECT_EQ(landed, 0);
    RunFor(0.04f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(coin->transform.GetPosition(), (Vec3{5, 8, 0}));
}

TEST_F(TweenFixture, PlacingIsRefusedOnceStartedOrForAPlayingPart) {
    GameObject* o = scene.CreateObject("o");
    auto seq = tw->Sequence().AppendInterval(1.0f);
    auto early = tw->LocalMoveX(o, 1, 0.5f);
    Run(1);
    LogCapture log;
    Log::SetQuiet(true);
    seq.AppendInterval(5.0f);  // the sequence already started: its length stays
    seq.Append(early);         // the tween already plays on its own
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count("placement refused"), 2u);
    EXPECT_FLOAT_EQ(seq.GetDuration(), 1.0f);
    RunFor(0.5f);
    EXPECT_FALSE(early.IsActive());  // it ran to its end on its own
    EXPECT_FLOAT_EQ(o->transform.GetLocalPosition().x, 1.0f);
}

TEST_F(TweenFixture, SequenceNestsInASequence) {
    GameObject* o = scene.CreateObject("o");
    std::vector<std::pair<std::string, int64_t>> log;
    auto inner = tw->Sequence()
                     .AppendCallback([&] {
                         log.push_back({"in", scene.time.frameCount});
                     })
                     .Append(tw->LocalMoveX(o, 1, 0.25f))
                     .SetLoops(2);
    tw->Sequence().AppendInterval(0.5f).Append(inner).AppendCallback([&] {
        log.push_back({"out", scene.time.frameCount});
    });
    Run(120);
    const std::vector<std::pair<std::string, int64_t>> want{{"in", 30}, {"in", 45}, {"out", 60}};
    EXPECT_EQ(log, want);
    EXPECT_FLOAT_EQ(o->transform.GetLocalPosition().x, 1.0f);
}

}  // namespace

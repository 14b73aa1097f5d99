// Input: per-frame pointer states and scripted events with their validation; recorded frame times
// and the clock of a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/App.h"
#include "engine/input/InputScript.h"
#include "engine/scene/RealClock.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Follows pointer and key events from their sources to the state that Input reports. Events are
// queued, either directly or by feeding a script, and take effect when the scene runs its next
// frame, so the checks of pointer and key state come after a Frame call. Scripts are parsed from
// JSON, written back with ToJson and parsed again, to show that nothing is lost on the way. The
// replay test closes the circle with files: a recorder's script drives a headless App, which
// records again while it replays.
TEST(InputTest, PointerStatesFollowTheTable) {
    Scene scene;
    // The scene takes ownership of the service, so the reference is good for as long as the scene
    // lives.
    Input& in = *scene.AddService(std::make_unique<Input>());
    struct Row {
        std::vector<InputEvent::Type> events;
        bool down, held, up;
    };
    using T = InputEvent::Type;
    // The rows run in order on one Input, and the held state carries over: the press in row 1
    // keeps rows 2 and 3 held until the release in row 4. In row 5 press and release fall in one
    // frame, so both edges are reported while held is already false.
    const Row rows[] = {
        {{}, false, false, false},      {{T::Down}, true, true, false}, {{T::Move}, false, true, false},
        {{}, false, true, false},       {{T::Up}, false, false, true},  {{T::Down, T::Up}, true, false, true},
        {{T::Up}, false, false, false},  // an up without a press is no release
    };
    int i = 0;
    for (const Row& r : rows) {
        // Events are queued before the frame that shall see them. Queued after it, they would show
        // up one row late.
        for (T t : r.events) in.QueuePointer(t, {100, 200});
        scene.Frame(1 / 60.f);
        EXPECT_EQ(in.GetPointerDown(), r.down) << "row " << i;
        EXPECT_EQ(in.GetPointer(), r.held) << "row " << i;
        EXPECT_EQ(in.GetPointerUp(), r.up) << "row " << i;
        ++i;
    }
}

TEST(InputTest, CanvasAndWorldCoordinates) {
    // The canvas is 1080 by 1920 with its origin in a corner and y pointing down, while the world
    // has its origin in the centre and y pointing up, at 100 canvas units to one world unit. For
    // {0, 0} that gives (0 - 540) / 100 = -5.4 and (960 - 0) / 100 = 9.6.
    EXPECT_EQ(Input::CanvasToWorld({540, 960}), (Vec2{0, 0}));
    EXPECT_EQ(Input::CanvasToWorld({0, 0}), (Vec2{-5.4f, 9.6f}));
    EXPECT_EQ(Input::WorldToCanvas({5.4f, -9.6f}), (Vec2{1080, 1920}));
}

TEST(InputScriptTest, ParsesSortsAndFeedsByFrame) {
    // The release at frame 14 is written before the press at frame 10, so the order checked below
    // can come only from sorting.
    auto json = ParseJson(R"({"level":3,"events":[
        {"frame": 14, "type": "up", "x": 900, "y": 1100},
        {"frame": 10, "type": "down", "x": 200, "y": 1100},
        {"frame": 11, "type": "move", "x": 400, "y": 1100},
        {"frame": 90, "type": "key", "key": "R"},
        {"frame": 91, "type": "key", "key": "WheelUp", "x": 740, "y": 960}]})");
    ASSERT_TRUE(json);
    std::string err;
    auto s = InputScript::Parse(*json, &err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->events.size(), 5u);
    EXPECT_EQ(s->events[0].frame, 10);
    EXPECT_EQ(s->GetLastFrame(), 91);

    Scene scene;
    Input& in = *scene.AddService(std::make_unique<Input>());
    // The loop stops at 90, so the wheel event of frame 91 is never fed and is checked through the
    // round trip alone.
    for (int64_t f = 0; f <= 90; ++f) {
        // Feed queues the events of frame f, and the Frame call after it makes them visible. The
        // checks below therefore see frame f itself.
        s->Feed(in, f);
        scene.Frame(1 / 60.f);
        if (f == 10) {
            EXPECT_TRUE(in.GetPointerDown());
        }
        // Frame 12 has no event of its own: the pointer is still held from the press at frame 10.
        if (f == 12) {
            EXPECT_TRUE(in.GetPointer());
        }
        if (f == 14) {
            EXPECT_TRUE(in.GetPointerUp());
            EXPECT_EQ(in.GetPointerCanvas(), (Vec2{900, 1100}));
        }
        if (f == 90) {
            EXPECT_TRUE(in.GetKeyDown("R"));
        }
    }
    // What the script said comes back out the same.
    auto round = InputScript::Parse(s->ToJson(), &err);
    ASSERT_TRUE(round);
    ASSERT_EQ(round->events.size(), 5u);
    EXPECT_EQ(round->events[3].event.key, "R");
    // The key was written without a place, so it reads back at the origin.
    EXPECT_EQ(round->events[3].event.position, (Vec2{0, 0}));
    // A key that acts at a place (the wheel) keeps it.
    EXPECT_EQ(round->events[4].event.position, (Vec2{740, 960}));
}

TEST(InputScriptTest, BadFieldsNameThePlace) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Each row expects the path of the faulty field, down to the array index. The last row and the
    // "tap" row further up belong together: without a target "tap" is refused as a type, and with
    // one the type is accepted and the complaint moves on to the target.
    const Case cases[] = {
        {R"([])", "$"},
        {R"({"events":{}})", "events: must be an array"},
        {R"({"events":[{"frame":-1,"type":"down","x":1,"y":1}]})", "events[0].frame"},
        {R"({"events":[{"frame":1.5,"type":"down","x":1,"y":1}]})", "events[0].frame"},
        {R"({"events":[{"frame":1,"type":"tap","x":1,"y":1}]})", "events[0].type"},
        {R"({"events":[{"frame":1,"type":"down","x":"1","y":1}]})", "events[0].x"},
        {R"({"events":[{"frame":1,"type":"move","x":1}]})", "events[0].y"},
        {R"({"events":[{"frame":1,"type":"key"}]})", "events[0].key"},
        {R"({"events":[{"frame":1,"type":"key","key":"WheelUp","x":5}]})", "events[0].y"},
        {R"({"events":[],"frameTimes":0.016})", "frameTimes: must be an array"},
        {R"({"events":[],"frameTimes":[0.016,0]})", "frameTimes[1]"},
        {R"({"events":[],"frameTimes":[0.016,"x"]})", "frameTimes[1]"},
        {R"({"events":[],"frameTimes":[5]})", "frameTimes[0]"},
        {R"({"events":[{"frame":1,"type":"up","target":7}]})", "events[0].target"},
        {R"({"events":[{"frame":1,"type":"tap","target":""}]})", "events[0].target"},
    };
    for (const Case& c : cases) {
        auto json = ParseJson(c.text);
        // The text has to be valid JSON, so that the refusal below comes from the script's own
        // checks and not from the JSON parser.
        ASSERT_TRUE(json) << c.text;
        std::string err;
        EXPECT_FALSE(InputScript::Parse(*json, &err)) << c.text;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    std::string err;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", &err));
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

// A recording keeps each frame's events and duration exactly; a headless app steps by the stored
// durations (the fixed step past their end) and its real-time clock is their sum.
TEST(InputScriptTest, HeadlessReplayStepsByTheRecordedFrameTimes) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pf_frametimes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Values whose exact float form needs many digits, so a writer that rounds them would fail the
    // exact comparisons below.
    const float times[] = {0.0010000000474974513f, 0.1f, 0.016803279519081116f};
    {
        InputRecorder rec;
        // Durations are stored in frame order, so times[1] belongs to frame 1, the frame of the
        // event recorded next.
        for (float t : times) rec.RecordFrameTime(t);
        rec.Record(1, {InputEvent::Type::Down, {433.3333435f, 1040.125f}, {}});
        std::ofstream(dir / "rec.json") << rec.GetScript().ToJson().Dump();
    }
    AppOptions o;
    o.headless = true;
    // Five frames against three recorded durations, so the last two have to fall back to the fixed
    // step.
    o.frames = 5;
    o.inputFile = (dir / "rec.json").string();
    // The app replays one file and records another at the same time. The second is compared with
    // the first at the end.
    o.recordFile = (dir / "again.json").string();
    std::vector<float> steps;
    std::vector<double> clock;
    {
        App app(o);
        ASSERT_TRUE(app.LoadInputScript());
        // The observer notes the step and the clock while the app runs, since the simulated clock
        // is gone once the app is.
        app.AddFrameObserver([&](int64_t) {
            steps.push_back(app.GetScene().time.deltaTime);
            clock.push_back(RealClock::Now());
            EXPECT_EQ(clock.back(), app.GetScene().time.realTime);
        });
        EXPECT_EQ(app.Run(), 0);
        // The single event was on frame 1, and the pointer keeps its place through the frames
        // without events.
        EXPECT_EQ(app.GetInput().GetPointerCanvas(), (Vec2{433.3333435f, 1040.125f}));
    }
    EXPECT_FALSE(RealClock::IsSimulated()) << "the wall clock is back once the run is over";
    const float fixed = 1.0f / 60.0f;
    EXPECT_EQ(steps, (std::vector<float>{times[0], times[1], times[2], fixed, fixed}));
    double sum = 0;
    // Adds the float steps to a double in the same order as the run did, which is what makes exact
    // equality possible. The macro evaluates its arguments once, so the += inside it counts each
    // step a single time.
    for (size_t i = 0; i < clock.size(); ++i) EXPECT_EQ(clock[i], sum += steps[i]) << i;

    // Recording the replay gives back the same durations and positions, bit for bit.
    std::string err;
    auto again = InputScript::Load((dir / "again.json").string(), &err);
    ASSERT_TRUE(again) << err;
    // The new recording holds five durations, since the two fixed steps were recorded like the
    // others.
    EXPECT_EQ(again->frameTimes, steps);
    ASSERT_EQ(again->events.size(), 1u);
    EXPECT_EQ(again->events[0].frame, 1);
    EXPECT_EQ(again->events[0].event.position, (Vec2{433.3333435f, 1040.125f}));
    fs::remove_all(dir);
}

// A target is placed when its frame comes, through the locator; a tap is a press and a release.
TEST(InputScriptTest, TargetsArePlacedOnTheirFrame) {
    auto json = ParseJson(R"({"events":[
        {"frame": 1, "type": "tap", "target": "UI/a"},
        {"frame": 2, "type": "down", "target": "UI/b"},
        {"frame": 3, "type": "up", "x": 5, "y": 6},
        {"frame": 4, "type": "move", "target": "UI/gone"}]})");
    ASSERT_TRUE(json);
    std::string err;
    auto s = InputScript::Parse(*json, &err);
    ASSERT_TRUE(s) << err;
    // Nothing is located while parsing or writing: the target stays a name through the round trip,
    // and a tap stays one event with its flag set.
    auto round = InputScript::Parse(s->ToJson(), &err);
    ASSERT_TRUE(round) << err;
    ASSERT_EQ(round->events.size(), 4u);
    EXPECT_TRUE(round->events[0].tap);
    EXPECT_EQ(round->events[1].target, "UI/b");

    std::vector<std::string> asked;
    // Stands in for the UI: it notes who was asked for, and answers with a place, or with false
    // and a reason.
    TargetLocator locate = [&](const std::string& t, Vec2& at, std::string* why) {
        asked.push_back(t);
        if (t == "UI/gone") {
            *why = "inactive";
            return false;
        }
        at = t == "UI/a" ? Vec2{10, 20} : Vec2{30, 40};
        return true;
    };
    Scene scene;
    Input& in = *scene.AddService(std::make_unique<Input>());
    EXPECT_TRUE(s->Feed(in, 0, locate, &err));
    EXPECT_TRUE(asked.empty()) << "a target is placed on its own frame, not before";
    scene.Frame(1 / 60.f);
    EXPECT_TRUE(s->Feed(in, 1, locate, &err));
    scene.Frame(1 / 60.f);
    // A tap queues both edges for one frame, so down and up are true together.
    EXPECT_TRUE(in.GetPointerDown() && in.GetPointerUp());
    EXPECT_EQ(in.GetPointerCanvas(), (Vec2{10, 20}));
    EXPECT_TRUE(s->Feed(in, 2, locate, &err));
    scene.Frame(1 / 60.f);
    EXPECT_TRUE(in.GetPointer());
    EXPECT_EQ(in.GetPointerCanvas(), (Vec2{30, 40}));
    // This event has coordinates of its own. No Frame follows, as only the results of Feed matter
    // from here on.
    EXPECT_TRUE(s->Feed(in, 3, locate, &err));
    // Feed reports the failure to its caller, and the message joins the frame, the target's name
    // and the locator's reason.
    EXPECT_FALSE(s->Feed(in, 4, locate, &err));
    EXPECT_NE(err.find("frame 4"), std::string::npos) << err;
    EXPECT_NE(err.find("'UI/gone': inactive"), std::string::npos) << err;

    // Without a locator (a run without UI) a target cannot be placed.
    auto again = InputScript::Parse(*json, &err);
    // The script is parsed anew, so this one has not been fed yet. An empty locator has to be
    // noticed and reported, not called.
    EXPECT_FALSE(again->Feed(in, 1, {}, &err));
    EXPECT_NE(err.find("UI/a"), std::string::npos);
}

}  // namespace

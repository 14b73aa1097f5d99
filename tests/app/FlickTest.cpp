// Swipes of any speed cut: the stroke starts at the press even when the press, its moves and its
// release share frames. Each level's stored first cut, delivered as flicks of 0 to 3 frames.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"

namespace {

using T = engine::InputEvent::Type;

struct Step {
    int frame;  // after the stroke's first frame
    T type;
    float t;  // along the stroke, 0 at the press, 1 at the release
};

struct Flick {
    const char* name;
    std::vector<Step> steps;
};

const Flick kFlicks[] = {
    {"all in one frame", {{0, T::Down, 0}, {0, T::Move, 0.5f}, {0, T::Up, 1}}},
    {"press and move together, release next frame", {{0, T::Down, 0}, {0, T::Move, 0.5f}, {1, T::Up, 1}}},
    {"over two frames", {{0, T::Down, 0}, {0, T::Move, 0.3f}, {1, T::Move, 0.7f}, {2, T::Up, 1}}},
    {"over three frames", {{0, T::Down, 0}, {1, T::Move, 0.3f}, {2, T::Move, 0.7f}, {3, T::Up, 1}}},
};

struct Stroke {
    int frame = 0;
    Vec2 a, b;
};

Stroke FirstStroke(int level) {
    std::string error;
    auto script = engine::InputScript::Load(
        std::string(PF_SOURCE_DIR) + "/assets/solutions/level" + std::to_string(level) + ".json", &error);
    Stroke s;
    if (!script) return s;
    for (const auto& e : script->events) {
        if (e.event.type == T::Down && s.frame == 0) s = {int(e.frame), e.event.position, e.event.position};
        if (e.event.type == T::Up) {
            s.b = e.event.position;
            break;
        }
    }
    return s;
}

// Plays the level headless with the given events; answers the slices spent after `frames` frames.
int SlicesSpent(int level, const std::vector<std::pair<int, engine::InputEvent>>& events, int frames) {
    ProcessState::Reset();
    GameSetup::RegisterComponents();
    engine::AppOptions options;
    options.headless = true;
    options.level = level;
    engine::App app(options);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()) || !app.LoadScene())
        return -1;
    LevelRunner runner(app, level);
    Log::SetQuiet(true);
    for (int64_t f = app.GetFramesRun(); f < frames; f = app.GetFramesRun()) {
        for (const auto& [at, e] : events)
            if (at == f) app.GetInput().Queue(e);
        if (!app.StepFrame()) break;
    }
    Log::SetQuiet(false);
    const int spent =
        LevelManager::GetInstance()->GetSliceCount() - SliceCountManager::GetInstance()->GetNowSliceCount();
    ProcessState::Reset();
    return spent;
}

TEST(Flicks, EverySpeedOfTheStoredFirstCutCuts) {
    for (int level : {1, 5, 12}) {
        const Stroke s = FirstStroke(level);
        ASSERT_GT(s.frame, 0) << "level " << level << " has a stored stroke";
        for (const Flick& flick : kFlicks) {
            std::vector<std::pair<int, engine::InputEvent>> events;
            for (const Step& st : flick.steps)
                events.push_back({s.frame + st.frame, {st.type, s.a + (s.b - s.a) * st.t, {}}});
            EXPECT_EQ(SlicesSpent(level, events, s.frame + 12), 1) << "level " << level << ": " << flick.name;
        }
    }
}

}  // namespace

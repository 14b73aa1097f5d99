// The game headless on level 1: a pointer held across the win and released while play is off must not
// cut the plank of the level built after R.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"

namespace {

using T = engine::InputEvent::Type;

TEST(StaleStroke, APressHeldAcrossTheWinCutsNothingAfterR) {
    ProcessState::Reset();
    GameSetup::RegisterComponents();
    engine::AppOptions options;
    options.headless = true;
    options.level = 1;
    engine::App app(options);
    ASSERT_TRUE(GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()));
    ASSERT_TRUE(app.LoadScene());
    LevelRunner runner(app, 1);
    Log::SetQuiet(true);
    engine::Input& input = app.GetInput();
    // The stored one-cut win, then a second stroke over the plank's place pressed before the win.
    const struct {
        int frame;
        T type;
        Vec2 at;
    } script[] = {{1, T::Down, {434, 1040}},
                  {2, T::Move, {541, 918}},
                  {3, T::Up, {649, 797}},
                  {150, T::Down, {434, 1040}},
                  {151, T::Move, {649, 797}}};
    int64_t releasedAt = -1, resetAt = -1;
    for (int64_t f = app.GetFramesRun(); f < 600 && (resetAt < 0 || f < resetAt + 8);
         f = app.GetFramesRun()) {
        for (const auto& e : script)
            if (e.frame == f) input.QueuePointer(e.type, e.at);
        // Released some frames after the win, then R builds the level again; all before the
        // level-complete panel comes (0.5 s after the win) and clears the level.
        if (runner.IsWon() && releasedAt < 0) {
            releasedAt = f + 5;
            resetAt = f + 10;
        }
        if (f == releasedAt) input.QueuePointer(T::Up, {649, 797});
        if (f == resetAt) input.QueueKey("R");
        ASSERT_TRUE(app.StepFrame());
    }
    Log::SetQuiet(false);
    ASSERT_GE(resetAt, 0) << "the stored solution must win first";
    EXPECT_FALSE(runner.IsWon());
    LevelManager* lm = LevelManager::GetInstance();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(SliceCountManager::GetInstance()->GetNowSliceCount(), lm->GetSliceCount()) << "no slice spent";
    EXPECT_EQ(lm->GetPlankParent()->GetChildCount(), 1u) << "the new plank is whole";
    ProcessState::Reset();
}

}  // namespace

// What a phone run relies on from the window loop: the back button reaches the game as a key and
// closing ends the loop; after the app was away (the loop stalled while paused) the next frame's
// step is capped, so nothing jumps.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A small window run, as on the phone (SDL's dummy video driver under ctest).
class PhoneLifecycle : public ::testing::Test {
protected:
    static AppOptions Small() {
        AppOptions o;
        o.windowWidth = 90;
        o.windowHeight = 160;
        return o;
    }
    void SetUp() override { ASSERT_TRUE(InstallPlatform(app)); }
    App app{Small()};
};

TEST_F(PhoneLifecycle, BackIsAKeyAndQuitEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
    ASSERT_TRUE(app.StepFrame());
    EXPECT_TRUE(app.GetInput().GetKeyDown("AC Back"));
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(app.StepFrame());
}

TEST_F(PhoneLifecycle, TheFrameAfterAStallStepsAtMostATenthOfASecond) {
    ASSERT_TRUE(app.StepFrame());
    SDL_Delay(300);  // as long as the app was in the background
    ASSERT_TRUE(app.StepFrame());
    EXPECT_FLOAT_EQ(app.GetScene().time.deltaTime, 0.1f);
}

}  // namespace
}  // namespace engine

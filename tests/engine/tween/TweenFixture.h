// TweenFixture: a scene with a tween system, stepped a whole frame at a time.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() : tw(scene.AddService(std::make_unique<engine::TweenSystem>())) {}

    // Runs frames of dt; returns the number of the last frame run (frames count from 1).
    int64_t Run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
        return scene.time.frameCount;
    }
    // Runs frames until about `seconds` of game time passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f) { Run(static_cast<int>(seconds / dt + 0.5f), dt); }

    engine::Scene scene;
    engine::TweenSystem* tw;
};

// The release frame of a swipe across a 100-vertex sprite plank with a hole (budget 1 ms): the slice, the
// piece objects and their colliders; and the frame after it, in which the pieces start, build their
// meshes and enter the physics world. Logic and physics only (no drawing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "slicing/Cleavix.h"
#include "slicing/CleavixController.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

// A rounded plank outline of 92 points (5.12 x 0.64) and a 8-point hole at x = -1.
std::vector<std::vector<Vec2>> PlankPaths() {
    std::vector<Vec2> outline, hole;
    const int n = 92;
    for (int i = 0; i < n; ++i) {
        // A superellipse: flat sides, round ends; clockwise.
        const float a = -6.2831853f * static_cast<float>(i) / n;
        const float c = std::cos(a), s = std::sin(a);
        outline.push_back({2.56f * std::copysign(std::pow(std::abs(c), 0.25f), c),
                           0.32f * std::copysign(std::pow(std::abs(s), 0.25f), s)});
    }
    for (int i = 0; i < 8; ++i) {
        const float a = -6.2831853f * static_cast<float>(i) / 8;
        hole.push_back({-1.0f + 0.15f * std::cos(a), 0.15f * std::sin(a)});
    }
    return {outline, hole};
}

struct SwipeScene {
    Scene scene;
    Input* input = nullptr;

    SwipeScene(const std::shared_ptr<Texture>& texture) {
        input = scene.AddService(std::make_unique<Input>());
        scene.AddService(std::make_unique<PhysicsWorld>());
        // No game side: strokes always count.
        ProcessState::Reset();
        auto* controller = scene.CreateObject("Controller")->AddComponent<CleavixController>();
        controller->sliceType = CleavixController::SliceType::Linear;

        GameObject* plank = scene.CreateObject("Board");
        plank->SetTag("plank");
        plank->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromTexture(texture));
        plank->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* pc = plank->AddComponent<PolygonCollider2D>();
        auto paths = PlankPaths();
        pc->SetPathCount(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) pc->SetPath(i, paths[i]);
        plank->AddComponent<Cleavix>();
        for (int i = 0; i < 3; ++i) scene.Frame(kFrame);  // started, sprite taken over, mesh built

        input->QueuePointer(InputEvent::Type::Down, Input::WorldToCanvas({1.0f, 2}));
        scene.Frame(kFrame);
        input->QueuePointer(InputEvent::Type::Move, Input::WorldToCanvas({1.1f, 0}));
        scene.Frame(kFrame);
        input->QueuePointer(InputEvent::Type::Up, Input::WorldToCanvas({1.2f, -2}));
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_SwipeReleaseFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    auto texture = Texture::MakeSolid(512, 64, 200, 150, 90);
    const bool withNextFrame = state.range(0) != 0;
    for (auto _ : state) {
        SwipeScene s(texture);
        const size_t before = s.scene.FindAllWithTag("plank").size();
        auto t0 = Clock::now();
        s.scene.Frame(kFrame);
        if (withNextFrame) s.scene.Frame(kFrame);
        auto t1 = Clock::now();
        if (before != 1 || s.scene.FindAllWithTag("plank").size() != 2)
            state.SkipWithError("the swipe did not cut");
        state.SetIterationTime(Seconds(t0, t1));
    }
}
BENCHMARK(BM_SwipeReleaseFrame)
    ->Arg(0)
    ->ArgName("releaseFrameOnly")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwipeReleaseFrame)
    ->Arg(1)
    ->ArgName("withMeshFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

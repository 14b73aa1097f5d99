// Physics benchmarks: a settling stack of 200 (and 100) convex pieces of 6-12 vertices over 10 s of
// game time (reported per 0.02 s step), and the first step of such a stack (bodies and fixtures built).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kSteps = 500;  // 10 s

// Stands in for the game's scripts on a piece: it takes every contact callback.
class Script : public ComponentT<Script> {
public:
    static constexpr std::string_view kTypeName = "Script";
    int contacts = 0;
    void OnCollisionStay2D(const Collision2D& c) override { contacts += static_cast<int>(c.contacts.size()); }
};

// Pieces on a ground between two walls, 10 columns by 20 rows, each a random convex polygon.
std::unique_ptr<Scene> BuildStack(unsigned seed, int pieces = 200, bool scripts = false) {
    auto scene = std::make_unique<Scene>();
    scene->AddService(std::make_unique<PhysicsWorld>());
    auto wall = [&](Vec2 pos, Vec2 size) {
        GameObject* o = scene->CreateObject("wall");
        o->transform.SetPosition(Vec3(pos));
        o->AddComponent<BoxCollider2D>()->size = size;
    };
    wall({0, -0.5f}, {10, 1});
    wall({-5.5f, 10}, {1, 20});
    wall({5.5f, 10}, {1, 20});
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < pieces; ++i) {
        int n = 6 + static_cast<int>(rng() % 7);
        std::vector<float> angles;
        for (int k = 0; k < n; ++k) angles.push_back(6.2831853f * (k + 0.2f + 0.6f * unit(rng)) / n);
        float rx = 0.25f + 0.15f * unit(rng), ry = 0.2f + 0.15f * unit(rng);
        std::vector<Vec2> path;
        for (float a : angles) path.push_back({rx * std::cos(a), ry * std::sin(a)});
        GameObject* o = scene->CreateObject("piece");
        o->transform.SetPosition({-4.5f + (i % 10) * 1.0f, 0.5f + (i / 10) * 0.8f, 0});
        o->transform.SetEulerAngles({0, 0, 360 * unit(rng)});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<PolygonCollider2D>()->SetPath(0, path);
        if (scripts) o->AddComponent<Script>();
    }
    return scene;
}

// Args: piece count; 1 when every piece also carries a script, so contact callbacks are delivered.
void BM_Stack10s(benchmark::State& state) {
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = BuildStack(7, static_cast<int>(state.range(0)), state.range(1) != 0);
        scene->Frame(kStep);  // bodies and fixtures are made in the first step
        state.ResumeTiming();
        for (int i = 1; i < kSteps; ++i) scene->Frame(kStep);
        steps += kSteps - 1;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // Seconds per step (shown in the unit of the run).
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same settled-in scene stepped by Box2D alone: the engine's world after its first step, copied body
// by body and fixture by fixture into a bare b2World. The ratio of BM_Stack10s/200/0 to this is the
// engine layer's cost (transform sync, contact bookkeeping, per-step work).
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    for (b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.awake = b->IsAwake();
        def.allowSleep = b->IsSleepingAllowed();
        b2Body* copy = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);  // mass as the engine set it
    }
    return to;
}

void BM_RawBox2DStack10s(benchmark::State& state) {
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = BuildStack(7, static_cast<int>(state.range(0)));
        scene->Frame(kStep);
        PhysicsWorld* physics = scene->GetService<PhysicsWorld>();
        std::unique_ptr<b2World> world = CopyWorld(physics->GetB2World());
        const int vel = physics->velocityIterations, pos = physics->positionIterations;
        state.ResumeTiming();
        for (int i = 1; i < kSteps; ++i) world->Step(kStep, vel, pos);
        steps += kSteps - 1;
        state.PauseTiming();
        world.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The plain stack next to its bare Box2D copy, so that both see the same load on a shared machine;
// repeated, so that the summary can compare the least disturbed runs.
BENCHMARK(BM_Stack10s)
    ->ArgNames({"pieces", "scripts"})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_RawBox2DStack10s)
    ->ArgNames({"pieces"})
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_Stack10s)
    ->ArgNames({"pieces", "scripts"})
    ->Args({200, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FirstStepBuilds200Pieces(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = BuildStack(11);
        state.ResumeTiming();
        scene->Frame(kStep);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStepBuilds200Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

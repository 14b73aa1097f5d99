// ParticleSystem: emission counts by rate and bursts, life and death, repeatability with the
// scene's seed, drawing, and the two effect templates of the game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/effects/EffectComponents.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {

using engine::ParticleSystem;
// Drives particle systems in small scenes at a fixed step of 1/60 s and compares counts,
// positions, blended keys and drawn pixels with values worked out by hand. Because the step is
// fixed, times turn into frame counts: 30 frames are half a second. Count tests get their system
// from MakeCounter, change single fields where needed, run Frames and then read the results, since
// emission and ageing take place inside the frames.
constexpr float kDt = 1.0f / 60.0f;

void Frames(engine::Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
}

// A system that keeps every particle it emits long enough to count them.
ParticleSystem* MakeCounter(engine::Scene& scene, float rate, float duration, bool looping,
                            std::vector<ParticleSystem::Burst> bursts, int maxParticles) {
    // The stop-action test looks the object up by this name, so the two must stay the same.
    auto* ps = scene.CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->rateOverTime = rate;
    ps->duration = duration;
    ps->looping = looping;
    ps->bursts = std::move(bursts);
    ps->maxParticles = maxParticles;
    // The longest count case runs 120 frames, or 2 s, so a life of 100 s means nothing dies and
    // live equals emitted. Tests about death overwrite this afterwards.
    ps->lifetime = {100, 100};
    return ps;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct EmissionCase {
    const char* name;
    float rate;
    float duration;
    bool looping;
    // Each burst is a time and a lowest and highest count; equal ends such as {5, 5} make the
    // count exact.
    std::vector<ParticleSystem::Burst> bursts;
    int maxParticles;
    int frames;
    int expected;
};

class EmissionTest : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(EmissionTest, EmitsRateTimesTimePlusBursts) {
    const EmissionCase& c = GetParam();
    engine::Scene scene;
    ParticleSystem* ps = MakeCounter(scene, c.rate, c.duration, c.looping, c.bursts, c.maxParticles);
    Frames(scene, c.frames);
    EXPECT_EQ(ps->GetEmittedCount(), c.expected);
    // Live and emitted agree even in the capped case, so particles held back by maxParticles must
    // not be counted as emitted.
    EXPECT_EQ(static_cast<int>(ps->GetParticleCount()), c.expected);
}

// The rate case with 7 per second gives 0.117 particles a frame, so the fractions must carry over
// to reach 7. Looping for 2 s gives 2 x (10 + 5) = 30, which means the third round's burst must
// not have fired by frame 120. The capped case would reach 110 without its limit of 20.
INSTANTIATE_TEST_SUITE_P(
    Counts, EmissionTest,
    ::testing::Values(
        EmissionCase{"RateOverOneSecond", 10, 1, false, {}, 1000, 60, 10},
        EmissionCase{"RateHalfWay", 10, 1, false, {}, 1000, 30, 5},
        EmissionCase{"RateStopsAtTheDuration", 30, 0.5f, false, {}, 1000, 120, 15},
        EmissionCase{"RateOfAFractionPerFrame", 7, 1, false, {}, 1000, 60, 7},
        EmissionCase{"BurstAtTheStart", 0, 1, false, {{0, {5, 5}}}, 1000, 1, 5},
        EmissionCase{"LaterBurstNotYet", 0, 1, false, {{0, {5, 5}}, {0.25f, {3, 3}}}, 1000, 10, 5},
        EmissionCase{"BothBursts", 0, 1, false, {{0, {5, 5}}, {0.25f, {3, 3}}}, 1000, 60, 8},
        EmissionCase{"BurstAfterTheDurationNever", 0, 0.5f, false, {{0.75f, {4, 4}}}, 1000, 120, 0},
        EmissionCase{"LoopingRepeatsRateAndBursts", 10, 1, true, {{0, {5, 5}}}, 1000, 120, 30},
        EmissionCase{"CappedByMaxParticles", 100, 1, false, {{0, {10, 10}}}, 20, 60, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndTheSystemEnds) {
    engine::Scene scene;
    ParticleSystem* ps = MakeCounter(scene, 0, 0.2f, false, {{0, {10, 10}}}, 100);
    ps->lifetime = {0.5f, 0.5f};
    Frames(scene, 29);  // born at the end of frame 1: 28 frames (0.467 s) old
    EXPECT_EQ(ps->GetParticleCount(), 10u);
    // The 0.2 s duration is long over here; the particles still living are what keep the system
    // alive.
    EXPECT_TRUE(ps->IsAlive());
    // Now 31 frames old, or 0.517 s, just past the life of 0.5 s.
    Frames(scene, 3);
    EXPECT_EQ(ps->GetParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, StopActionDestroyRemovesTheObjectOnceEmpty) {
    engine::Scene scene;
    ParticleSystem* ps = MakeCounter(scene, 0, 0.1f, false, {{0, {3, 3}}}, 100);
    ps->lifetime = {0.25f, 0.25f};
    ps->stopAction = ParticleSystem::StopAction::Destroy;
    // At 0.167 s the 0.1 s of emission is over but the particles live for 0.25 s, so the object
    // must still be there. Ten frames later, at 0.333 s, they are gone and so is the object.
    Frames(scene, 10);
    EXPECT_NE(scene.Find("fx"), nullptr);
    Frames(scene, 10);
    EXPECT_EQ(scene.Find("fx"), nullptr);
}

TEST(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    engine::Scene scene;
    // Looping with a 10 s duration, so without Stop the emission would go on through the second 30
    // frames.
    ParticleSystem* ps = MakeCounter(scene, 60, 10, true, {}, 1000);
    Frames(scene, 30);
    ps->Stop();
    int emitted = ps->GetEmittedCount();
    Frames(scene, 30);
    EXPECT_EQ(ps->GetEmittedCount(), emitted);
    EXPECT_EQ(static_cast<int>(ps->GetParticleCount()), emitted);
    // Plain Stop left the living particles alone; passing true removes them at once, without
    // another frame.
    ps->Stop(true);
    EXPECT_EQ(ps->GetParticleCount(), 0u);
}

// The positions after a run, as a fingerprint of the simulation.
std::vector<float> RunSeeded(uint64_t seed) {
    engine::Scene scene;
    // Seeding comes before the system is created, so its random draws start from a known point.
    scene.random.Seed(seed);
    auto* ps = scene.CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 20;
    // The count, life, speed and direction all have real ranges here, so a different seed has many
    // ways to show.
    ps->bursts = {{0, {5, 12}}};
    ps->lifetime = {0.5f, 1.5f};
    ps->startSpeed = {1, 3};
    ps->spread = 360;
    ps->shapeRadius = 0.5f;
    ps->gravity = {0, -2};
    // At 0.75 s particles with the shortest lives have already died, so deaths shape the result
    // too.
    Frames(scene, 45);
    std::vector<float> out;
    for (auto& p : ps->GetParticles()) {
        out.push_back(p.position.x);
        out.push_back(p.position.y);
        out.push_back(p.size);
    }
    return out;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameRun) {
    std::vector<float> a = RunSeeded(7), b = RunSeeded(7), c = RunSeeded(8);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    // Exact equality of floats is intended: the same seed and the same steps must repeat bit for
    // bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleSystemTest, MotionFollowsSpeedSpreadAndGravity) {
    engine::Scene scene;
    engine::GameObject* obj = scene.CreateObject("fx");
    obj->transform.SetPosition({2, 3, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, {50, 50}}};
    ps->lifetime = {5, 5};
    ps->startSpeed = {2, 2};
    ps->direction = {1, 0};
    ps->spread = 0;
    Frames(scene, 31);  // born in frame 1, then 0.5 s of flight
    // Speed 2 for 0.5 s moves each particle 1 unit to the right, from x = 2 to 3, while y stays at
    // the object's 3.
    for (auto& p : ps->GetParticles()) {
        EXPECT_NEAR(p.position.x, 3.0f, 1e-3f);
        EXPECT_NEAR(p.position.y, 3.0f, 1e-3f);
    }
    // Clearing the first batch makes sure that the particle read below belongs to the second run.
    ps->Stop(true);
    ps->gravity = {0, -10};
    ps->startSpeed = {0, 0};
    // Play starts the system's time again, so the burst at time 0 fires a second time.
    ps->Play();
    Frames(scene, 61);  // one second of fall: about g t^2 / 2
    ASSERT_EQ(ps->GetParticleCount(), 50u);
    // A fall of 10 x 1 / 2 = 5 units. Stepping speed and position once a frame can miss that by 10
    // / 60 / 2 = 0.083, hence the wide tolerance.
    EXPECT_NEAR(ps->GetParticles()[0].position.y, 3.0f - 5.0f, 0.1f);
}

TEST(ParticleSystemTest, ColourAndSizeBlendBetweenEvenlySpacedKeys) {
    // No scene or object is needed, as the blends depend on the key lists and the time asked for.
    ParticleSystem ps;
    ps.colorOverLife = {engine::Color(1, 1, 1, 1), engine::Color(1, 0, 0, 0)};
    ps.sizeOverLife = {0.5f, 1.0f, 2.0f};
    // Two colour keys sit at 0 and 1, three size keys at 0, 0.5 and 1. At t = 0.25 alpha is 0.75,
    // and size is halfway from 0.5 to 1.0, also 0.75.
    struct {
        float t, alpha, green, size;
    } rows[] = {{0, 1, 1, 0.5f}, {0.25f, 0.75f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f, 1.0f}, {1, 0, 0, 2.0f}};
    for (auto& r : rows) {
        EXPECT_NEAR(ps.ColorAt(r.t).a, r.alpha, 1e-5f) << r.t;
        EXPECT_NEAR(ps.ColorAt(r.t).g, r.green, 1e-5f) << r.t;
        EXPECT_NEAR(ps.SizeAt(r.t), r.size, 1e-5f) << r.t;
    }
}

TEST(ParticleSystemTest, EachLiveParticleIsDrawnAsOneTexturedQuad) {
    engine::Scene scene;
    auto renderer = engine::Renderer::CreateSoftware(108, 192);
    ASSERT_TRUE(renderer);
    auto* ps = MakeCounter(scene, 0, 1, false, {{0, {6, 6}}}, 100);
    // Without speed all six squares stay on the centre, where the pixel is read.
    ps->startSpeed = {0, 0};
    ps->startSize = {2, 2};
    ps->startColorA = ps->startColorB = engine::Color(1, 0, 0, 1);
    Frames(scene, 1);
    renderer->Render(scene);
    // Six particles, two triangles each.
    EXPECT_EQ(renderer->GetTriangleCount(), 12u);
    // A 2-unit red square at the centre of a 10.8 x 19.2 view.
    engine::Color centre = renderer->GetPixel(54, 96);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
}

// The game's two effect templates: they load, show particles at once and are over well within
// the 3 s after which the effect manager destroys them.
class EffectTemplateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EffectTemplateTest, LoadsPlaysAndEndsWithinThreeSeconds) {
    // The component types must be registered before a template that names them is loaded.
    engine::RegisterEffectComponents();
    engine::Scene scene;
    auto* res = scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    const engine::GameObject* tmpl = res->LoadTemplate(GetParam());
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* fx = scene.Instantiate(*tmpl);
    std::vector<ParticleSystem*> systems;
    // A template may hold its systems on child objects, so the whole tree is searched.
    fx->GetComponentsInChildren(systems);
    ASSERT_FALSE(systems.empty());
    for (auto* ps : systems) EXPECT_NE(ps->GetTexture(), nullptr) << ps->GetTexturePath();
    Frames(scene, 6);
    size_t live = 0;
    for (auto* ps : systems) live += ps->GetParticleCount();
    EXPECT_GT(live, 10u);
    // Together with the first 6 frames this makes 180, exactly 3 s.
    Frames(scene, 174);
    for (auto* ps : systems) EXPECT_FALSE(ps->IsAlive());
}

// Cuts off the 15 characters of "Effects/effect_", leaving "smoke" and "cloud", because a test
// name may not contain a slash. A path added here must begin the same way.
INSTANTIATE_TEST_SUITE_P(Game, EffectTemplateTest,
                         ::testing::Values("Effects/effect_smoke", "Effects/effect_cloud"),
                         [](const auto& info) { return std::string(info.param).substr(15); });

}  // namespace

// EffectManager: effects by name from the game's templates, placed under "effectParent" at a
// world position and gone after their duration; unknown names spawn nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "engine/effects/EffectComponents.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "services/EffectManager.h"

namespace {

// Durations below are whole numbers of these frames: 3 s is 180, 1 s is 60, 0.5 s is 30 and 0.25 s
// is 15.
constexpr float kDt = 1.0f / 60.0f;

// The scene owns parent and manager, and both pointers stay usable for the whole test. Spawned
// effects do not, so tests follow those through weak handles.
class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::Reset();
        // The component types are registered before the manager is created, so they are known by
        // the time it loads the templates that use them.
        engine::RegisterEffectComponents();
        scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
        // The container sits somewhere scaled and turned, as a UI node would.
        parent = scene.CreateObject("effectParent");
        parent->transform.SetPosition({1, -2, 0});
        parent->transform.SetLocalScale({0.5f, 0.5f, 1});
        parent->transform.SetLocalEulerAngles({0, 0, 30});
        // The container already exists at this point, so the manager can find it by name when it
        // starts during the frame below.
        manager = scene.CreateObject("EffectManager")->AddComponent<EffectManager>();
        Frames(1);
    }
    void TearDown() override { ProcessState::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }

    engine::Scene scene;
    engine::GameObject* parent = nullptr;
    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, RegistersFindsTheContainerAndLoadsBothEffects) {
    EXPECT_EQ(EffectManager::GetInstance(), manager);
    EXPECT_EQ(manager->GetEffectParent(), parent);
    const auto& dict = manager->GetEffectDictionary();
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_TRUE(dict.count("smoke") && dict.count("cloud"));
}

class EffectNameTest : public EffectManagerTest, public ::testing::WithParamInterface<const char*> {};

// The position is given in world space. Taken as local to the container, (3, 4) would be halved,
// turned by 30 degrees and shifted by (1, -2), ending near (1.30, 0.48), so the checks below tell
// the two readings apart.
TEST_P(EffectNameTest, AnEffectIsPlacedAtThePositionAndGoneAfterItsDuration) {
    manager->CreateEffect(GetParam(), {3, 4, 0}, 3.0f);
    ASSERT_EQ(parent->GetChildCount(), 1u);
    engine::GameObject* fx = parent->GetChild(0);
    engine::Vec3 p = fx->transform.GetPosition();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    // Only the local scale is kept at one. The container's 0.5 still applies on top, so the effect
    // is drawn at half size here.
    EXPECT_EQ(fx->transform.GetLocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_NE(fx->GetComponentInChildren<engine::ParticleSystem>(), nullptr);

    // The handle turns false once the object is destroyed, whereas the raw pointer must not be
    // touched after that.
    engine::Weak<engine::GameObject> handle(fx);
    Frames(179);  // 2.983 s after the spawn
    EXPECT_TRUE(handle);
    Frames(1);  // 3 s
    EXPECT_FALSE(handle);
    EXPECT_EQ(parent->GetChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Game, EffectNameTest, ::testing::Values("smoke", "cloud"));

TEST_F(EffectManagerTest, UnknownNamesSpawnNothing) {
    size_t roots = scene.GetRootCount();
    // Keys match exactly: empty, wrong case, trailing space, the template's own name and its path
    // all miss.
    for (const char* name : {"", "Smoke", "smoke ", "fire", "effect_smoke", "Effects/effect_cloud"})
        manager->CreateEffect(name, {0, 0, 0}, 3.0f);
    EXPECT_EQ(parent->GetChildCount(), 0u);
    // The root count catches an effect that was spawned outside the container, which the child
    // count alone would not show.
    EXPECT_EQ(scene.GetRootCount(), roots);
}

// The first effect is due at frame 60 and the second, spawned at frame 30, at frame 90. The checks
// fall on those two frames, so a timer shared by both effects would fail one of them.
TEST_F(EffectManagerTest, EachEffectKeepsItsOwnDeadline) {
    manager->CreateEffect("smoke", {0, 0, 0}, 1.0f);
    Frames(30);
    manager->CreateEffect("cloud", {0, 0, 0}, 1.0f);
    // Both handles are taken while both children exist, since removing the first would shift the
    // index of the second.
    engine::Weak<engine::GameObject> first(parent->GetChild(0)), second(parent->GetChild(1));
    Frames(30);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Frames(30);
    EXPECT_FALSE(second);
}

// Hiding only switches the objects off. They remain children of the container, and their countdown
// runs on while they are inactive, so 30 frames later both are gone.
TEST_F(EffectManagerTest, HideAllEffectDeactivatesEveryChildAndTheyStillGoOnTime) {
    manager->CreateEffect("smoke", {0, 0, 0}, 0.5f);
    manager->CreateEffect("cloud", {1, 1, 0}, 0.5f);
    manager->HideAllEffect();
    ASSERT_EQ(parent->GetChildCount(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(parent->GetChild(i)->GetActiveSelf());
    Frames(30);
    EXPECT_EQ(parent->GetChildCount(), 0u);
}

// With no "effectParent" in the scene the effect is still created, and it is found by its
// template's name, "effect_cloud", although it was requested as "cloud".
TEST(EffectManagerAloneTest, WithoutAContainerEffectsStillSpawnAndGo) {
    EffectManager::ResetForTests();
    engine::RegisterEffectComponents();
    engine::Scene scene;
    scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    auto* m = scene.CreateObject("EffectManager")->AddComponent<EffectManager>();
    scene.Frame(kDt);
    m->CreateEffect("cloud", {2, 2, 0}, 0.25f);
    engine::GameObject* fx = scene.Find("effect_cloud");
    ASSERT_NE(fx, nullptr);
    engine::Weak<engine::GameObject> handle(fx);
    for (int i = 0; i < 15; ++i) scene.Frame(kDt);
    EXPECT_FALSE(handle);
    EffectManager::ResetForTests();
}

}  // namespace

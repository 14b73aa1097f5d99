// SpriteAnimator: frames by time, the "isMove" switch between standing and walking, and states
// read from template data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/EffectComponents.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {

using engine::SpriteAnimator;
// Builds animated objects from JSON or by hand, steps the scene at 1/60 s and checks which state
// is active and which picture the renderer shows. The fixture registers the component types and
// puts solid textures into the scene's cache, so no art files are read. Pictures are told apart by
// sprite name, since their pixels are all alike. Parameters set between frames take effect on the
// next update, when the transitions are checked.
constexpr float kDt = 1.0f / 60.0f;

class SpriteAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEffectComponents();
        engine::RegisterRenderComponents();
        // The list of asset roots is empty, so the sprites must come from the cache filled below.
        scene.AddService(std::make_unique<engine::Resources>(std::vector<std::string>{}));
        // Pictures registered by path, as the art would be: one standing frame, four walking.
        auto& cache = engine::TextureCache::Of(scene);
        for (const char* p : {"Test/stand", "Test/walk1", "Test/walk2", "Test/walk3", "Test/walk4"})
            cache.Put(p, engine::Texture::MakeSolid(4, 4, 200, 100, 50));
    }
    // Returns an object owned by the scene, or null after recording a test failure with the
    // builder's message.
    engine::GameObject* MakeLead() {
        std::string error;
        // The renderer starts with walk3, which is the first frame of neither state, so a test can
        // tell that the animator has replaced it.
        JsonValue json = *ParseJson(R"({"name":"lead","components":[
            {"type":"SpriteRenderer","sprite":"Test/walk3"},
            {"type":"SpriteAnimator","parameters":{"isMove":false},"defaultState":"stand",
             "states":[{"name":"stand","frames":["Test/stand"],"frameRate":1},
                       {"name":"walk","frames":["Test/walk1","Test/walk2","Test/walk3","Test/walk4"],
                        "frameRate":10}],
             "transitions":[{"from":"stand","to":"walk","when":"isMove","equals":true},
                            {"from":"walk","to":"stand","when":"isMove","equals":false}]}]})");
        auto tree = scene.GetService<engine::Resources>()->BuildObject(json, "test", "$", &error);
        if (!tree) ADD_FAILURE() << error;
        return tree ? scene.AddRoot(std::move(tree)) : nullptr;
    }
    // Gives the name of the sprite on show, which is the path it was cached under, or an empty
    // string if there is none.
    std::string Shown(engine::GameObject* lead) const {
        auto& s = lead->GetComponent<engine::SpriteRenderer>()->GetSprite();
        return s ? s->GetName() : "";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
    // A new fixture is made for each test, so objects and cached pictures do not carry over.
    engine::Scene scene;
};

TEST_F(SpriteAnimatorTest, StandsUntilIsMoveThenWalksAndStandsAgain) {
    engine::GameObject* lead = MakeLead();
    ASSERT_NE(lead, nullptr);
    auto* anim = lead->GetComponent<SpriteAnimator>();
    Frames(1);
    EXPECT_EQ(anim->GetStateName(), "stand");
    EXPECT_EQ(Shown(lead), "Test/stand");  // the state's frame wins over the renderer's own picture
    Frames(30);
    EXPECT_EQ(Shown(lead), "Test/stand");

    anim->SetBool("isMove", true);
    // The parameter reads back at once, but the state changes with the next frame.
    EXPECT_TRUE(anim->GetBool("isMove"));
    Frames(1);
    EXPECT_EQ(anim->GetStateName(), "walk");
    EXPECT_EQ(Shown(lead), "Test/walk1");

    // 10 frames per second at 60 updates per second: a new picture every 6 updates, looping.
    struct {
        // Updates add up from row to row: 5, 6, 12, 18 and 24 after the one that entered the walk.
        // At 24 the four pictures of 6 updates each are through and walk1 returns.
        int updates;
        const char* shown;
    } rows[] = {
        {5, "Test/walk1"}, {1, "Test/walk2"}, {6, "Test/walk3"}, {6, "Test/walk4"}, {6, "Test/walk1"}};
    for (auto& r : rows) {
        Frames(r.updates);
        EXPECT_EQ(Shown(lead), r.shown);
    }

    anim->SetBool("isMove", false);
    // One update is enough to leave the walk, wherever its cycle stands.
    Frames(1);
    EXPECT_EQ(anim->GetStateName(), "stand");
    EXPECT_EQ(Shown(lead), "Test/stand");
}

TEST_F(SpriteAnimatorTest, UnknownParametersReadFalseAndUnknownStatesAreRefused) {
    engine::GameObject* lead = MakeLead();
    ASSERT_NE(lead, nullptr);
    auto* anim = lead->GetComponent<SpriteAnimator>();
    EXPECT_FALSE(anim->GetBool("isJump"));
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_TRUE(anim->Play("walk"));
    // Play shows the state's first picture straight away, with no frame run in between.
    EXPECT_EQ(Shown(lead), "Test/walk1");
    Frames(1);  // isMove is false: back to standing
    EXPECT_EQ(anim->GetStateName(), "stand");
}

TEST_F(SpriteAnimatorTest, ACloneAnimatesOnItsOwn) {
    engine::GameObject* a = MakeLead();
    engine::GameObject* b = scene.Instantiate(*a);
    Frames(1);
    // Set after the copy was made, so it must reach a's parameters and leave b's alone.
    a->GetComponent<SpriteAnimator>()->SetBool("isMove", true);
    Frames(1);
    EXPECT_EQ(a->GetComponent<SpriteAnimator>()->GetStateName(), "walk");
    EXPECT_EQ(b->GetComponent<SpriteAnimator>()->GetStateName(), "stand");
    // The copy's renderer also began with walk3, so seeing the standing picture shows that b's
    // animator writes to b's own renderer.
    EXPECT_EQ(Shown(b), "Test/stand");
}

TEST_F(SpriteAnimatorTest, AStateThatDoesNotLoopHoldsItsLastFrame) {
    engine::GameObject* obj = scene.CreateObject("door");
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    auto* anim = obj->AddComponent<SpriteAnimator>();
    auto& cache = engine::TextureCache::Of(scene);
    // Two pictures at 20 a second take 6 updates; the final false turns looping off.
    anim->AddState({"open", {}, {cache.LoadSprite("Test/walk1"), cache.LoadSprite("Test/walk2")}, 20, false});
    // A state added by hand is started by hand, as no default state was given.
    anim->Play("open");
    // After 20 updates, or 0.333 s, a looping state would be back at index 0, so index 1 shows
    // that it held.
    Frames(20);
    EXPECT_EQ(anim->GetFrameIndex(), 1);
    EXPECT_EQ(sr->GetSprite()->GetName(), "Test/walk2");
}

}  // namespace

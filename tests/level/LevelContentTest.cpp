// The shipped level, plank and skin templates hold what the level code and the slicing kit look up,
// and every level has a stored solution for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/JsonValue.h"
#include "engine/effects/EffectComponents.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "level/LeadControl.h"
#include "level/LevelComponents.h"
#include "level/LevelConfig.h"
#include "level/specialPlank11Control.h"
#include "level/specialPlank16Control.h"
#include "slicing/Cleavix.h"

using engine::GameObject;

namespace {
class Content : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterLevelComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        engine::RegisterEffectComponents();
    }
    engine::Resources resources{std::vector<std::string>{PF_ASSETS_SRC}};
};

class LevelContent : public Content, public ::testing::WithParamInterface<int> {};
class SkinContent : public Content, public ::testing::WithParamInterface<int> {};

// Every object under `o` (itself included) that carries a T.
template <class T>
void Collect(const GameObject* o, std::vector<const GameObject*>& out) {
    if (o->GetComponent<T>()) out.push_back(o);
    for (size_t i = 0; i < o->GetChildCount(); ++i) Collect<T>(o->GetChild(i), out);
}

TEST_P(LevelContent, LevelTemplateHasTheNamedChildrenAndOneEndPoint) {
    const int n = GetParam();
    const GameObject* level = resources.LoadTemplate("Levels/level" + std::to_string(n));
    ASSERT_NE(level, nullptr);
    for (const char* name : {"tipLine", "scissor", "leadPoint", "plankPoint"}) {
        bool found = false;
        for (size_t i = 0; i < level->GetChildCount(); ++i) found |= level->GetChild(i)->GetName() == name;
        EXPECT_TRUE(found) << name;
    }
    EXPECT_FALSE(level->Find("tipLine")->GetActiveSelf());
    EXPECT_FALSE(level->Find("scissor")->GetActiveSelf());
    int ends = 0;
    for (size_t i = 0; i < level->GetChildCount(); ++i) {
        const GameObject* c = level->GetChild(i);
        if (c->GetTag() != "endPoint") continue;
        ++ends;
        auto* trigger = c->GetComponent<engine::Collider2D>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_NE(c->GetComponent<engine::Toggle>(), nullptr);
    }
    EXPECT_EQ(ends, 1);
    // Scenery never carries the exact plank tag: only plank pieces are captured by the platform.
    std::vector<const GameObject*> colliders;
    Collect<engine::Collider2D>(level, colliders);
    for (const GameObject* c : colliders) EXPECT_NE(c->GetTag(), "plank") << c->GetName();
}

TEST_P(LevelContent, PlankTemplateIsSliceableKinematicAndTagged) {
    const int n = GetParam();
    const GameObject* plank = resources.LoadTemplate("Levels/plank" + std::to_string(n));
    ASSERT_NE(plank, nullptr);
    std::vector<const GameObject*> sliceable;
    Collect<Cleavix>(plank, sliceable);
    ASSERT_FALSE(sliceable.empty());
    for (const GameObject* o : sliceable) {
        EXPECT_EQ(o->GetTag(), "plank");
        auto* body = o->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetBodyType(), engine::RigidbodyType2D::Kinematic);
        EXPECT_NE(o->GetComponent<engine::Collider2D>(), nullptr);
    }
}

TEST_P(LevelContent, SpecialPlanksOnlyOnTheirLevels) {
    const int n = GetParam();
    const GameObject* level = resources.LoadTemplate("Levels/level" + std::to_string(n));
    ASSERT_NE(level, nullptr);
    std::vector<const GameObject*> p11, p16;
    Collect<specialPlank11Control>(level, p11);
    Collect<specialPlank16Control>(level, p16);
    EXPECT_EQ(p11.size(), n == 11 ? 1u : 0u);
    EXPECT_EQ(p16.size(), n == 16 ? 1u : 0u);
    if (n == 16) {
        const GameObject* end = level->Find("endSpecial");
        ASSERT_NE(end, nullptr);
        ASSERT_NE(end->GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_TRUE(end->GetComponent<engine::Collider2D>()->isTrigger);
    }
}

TEST_P(LevelContent, StoredSolutionIsAnInputScriptForThisLevel) {
    const int n = GetParam();
    std::string file = std::string(PF_ASSETS_SRC) + "/solutions/level" + std::to_string(n) + ".json";
    std::string error;
    auto script = engine::InputScript::Load(file, &error);
    ASSERT_TRUE(script) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = ParseJson(text.str());
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["level"].AsInt(0), n);
    const int stars = (*json)["stars"].AsInt(0);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    // Three down/move/up events per stroke, no more strokes than the level's budget.
    EXPECT_EQ(script->events.size() % 3, 0u);
    EXPECT_LE(int(script->events.size() / 3), LevelConfig::BuildTable().at(n).sliceCount);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelContent, ::testing::Range(1, 31));

TEST_P(SkinContent, SkinCarriesWhatTheLeadNeeds) {
    const GameObject* skin = resources.LoadTemplate("Skins/skin" + std::to_string(GetParam()));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetTag(), "lead");
    EXPECT_NE(skin->GetComponent<LeadControl>(), nullptr);
    auto* body = skin->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_NE(skin->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(skin->GetComponentInChildren<engine::SpriteAnimator>(true), nullptr);
}

// Solutions replay with any skin in use, so the six leads must be the same body.
TEST_F(Content, SkinsShareOneBody) {
    auto body = [&](int k) {
        std::ifstream in(std::string(PF_ASSETS_SRC) + "/Skins/skin" + std::to_string(k) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto json = ParseJson(text.str());
        return json ? (*json)["components"].Dump() : std::string();
    };
    const std::string first = body(1);
    ASSERT_FALSE(first.empty());
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(body(k), first) << "skin " << k;
}

INSTANTIATE_TEST_SUITE_P(AllSkins, SkinContent, ::testing::Range(1, 7));
}  // namespace

// The shipped level, plank and skin templates hold what the level code and the slicing kit look up,
// and every level has a stored solution for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/JsonValue.h"
#include "engine/effects/EffectComponents.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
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
// Shared fixture for tests that read the shipped templates without building a scene. Component
// types are registered first because the template JSON names its components by type, as in
// "type":"Rigidbody2D".
class Content : public ::testing::Test {
protected:
    // gtest runs this once per test suite, so the plain, level and skin suites each run it in the
    // same process. A registration added here must stand being repeated.
    static void SetUpTestSuite() {
        RegisterLevelComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        engine::RegisterEffectComponents();
    }
    // gtest makes a new fixture object for each test, so templates are loaded afresh from the
    // source asset folder and the raw template pointers are used only while this member lives.
    engine::Resources resources{std::vector<std::string>{PF_ASSETS_SRC}};
};

// The parameter is the level number that completes the template names, so 7 reads Levels/level7
// and Levels/plank7.
class LevelContent : public Content, public ::testing::WithParamInterface<int> {};
class SkinContent : public Content, public ::testing::WithParamInterface<int> {};

// Every object under `o` (itself included) that carries a T.
template <class T>
void Collect(const GameObject* o, std::vector<const GameObject*>& out) {
    // The object is added before its children, so a parent comes ahead of its descendants in the
    // result. The list is appended to, not cleared, and inactive objects are visited too.
    if (o->GetComponent<T>()) out.push_back(o);
    for (size_t i = 0; i < o->GetChildCount(); ++i) Collect<T>(o->GetChild(i), out);
}

// Axis-aligned rectangle in world units, with (x0, y0) the lower left corner and (x1, y1) the
// upper right.
struct Box {
    float x0, y0, x1, y1;
};

// World rectangles of the level's fixed scenery (boxes without a body of their own); the level
// template is laid out in canvas px (100 px to a unit) around the world's origin.
std::vector<Box> Scenery(const GameObject* level) {
    std::vector<Box> out;
    for (size_t i = 0; i < level->GetChildCount(); ++i) {
        const GameObject* c = level->GetChild(i);
        auto* box = c->GetComponent<engine::BoxCollider2D>();
        // Triggers are left out because nothing can stand on them; otherwise the end point's own
        // box would count as ground in the win check below.
        if (!box || box->isTrigger || c->GetComponent<engine::Rigidbody2D>()) continue;
        const engine::Vec3 p = c->transform.GetLocalPosition();
        const float cx = (p.x + box->offset.x) / 100, cy = (p.y + box->offset.y) / 100;
        // Dividing a size by 200 turns px into units and halves it in one step. A box of 1000 by
        // 40 px at (0, -120) becomes x from -5 to 5 and y from -1.4 to -1.0.
        out.push_back(
            {cx - box->size.x / 200, cy - box->size.y / 200, cx + box->size.x / 200, cy + box->size.y / 200});
    }
    return out;
}

// The top of the scenery under x, or nothing.
std::optional<float> SurfaceAt(const std::vector<Box>& scenery, float x) {
    // Stays empty when no box spans x, which callers treat as a failure. Where boxes overlap the
    // highest top wins, so tops at -1.0 and 0.5 give 0.5; a box edge counts as part of the box.
    std::optional<float> top;
    for (const Box& b : scenery)
        if (x >= b.x0 && x <= b.x1) top = std::max(top.value_or(-1e9f), b.y1);
    return top;
}

// The outlines of the level's planks in world units, placed at the level's plank point.
std::vector<std::vector<Vec2>> PlankOutlines(const GameObject* level, const GameObject* plank) {
    // Only the plank point is in canvas px and needs the factor 0.01; the outlines are already in
    // world units and are added unscaled. The level must have a plankPoint, since the result is
    // used directly.
    const engine::Vec3 at = level->Find("plankPoint")->transform.GetLocalPosition() * 0.01f;
    std::vector<const GameObject*> bodies;
    Collect<engine::PolygonCollider2D>(plank, bodies);
    std::vector<std::vector<Vec2>> out;
    for (const GameObject* b : bodies) {
        // The root's own position is dropped because the plank point takes its place, while a body
        // below the root adds its local offset. Rotation and scale do not enter the sum.
        const engine::Vec3 p = b == plank ? engine::Vec3{} : b->transform.GetLocalPosition();
        std::vector<Vec2> ring;
        for (Vec2 v : b->GetComponent<engine::PolygonCollider2D>()->GetPath(0))
            ring.push_back({at.x + p.x + v.x, at.y + p.y + v.y});
        out.push_back(ring);
    }
    return out;
}

TEST_P(LevelContent, LevelTemplateHasTheNamedChildrenAndOneEndPoint) {
    const int n = GetParam();
    const GameObject* level = resources.LoadTemplate("Levels/level" + std::to_string(n));
    ASSERT_NE(level, nullptr);
    for (const char* name : {"tipLine", "scissor", "leadPoint", "plankPoint"}) {
        // Looks through direct children, so a name nested deeper in the level does not count.
        bool found = false;
        for (size_t i = 0; i < level->GetChildCount(); ++i) found |= level->GetChild(i)->GetName() == name;
        EXPECT_TRUE(found) << name;
    }
    // Both start hidden because the level code reveals them itself: the tip line on a reset of an
    // early level, the scissor when a stroke is shown.
    EXPECT_FALSE(level->Find("tipLine")->GetActiveSelf());
    EXPECT_FALSE(level->Find("scissor")->GetActiveSelf());
    int ends = 0;
    for (size_t i = 0; i < level->GetChildCount(); ++i) {
        const GameObject* c = level->GetChild(i);
        // The end point is recognised by its tag, not its name, so a second object with this tag
        // would fail the count below.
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
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sliceable.empty());
    for (const GameObject* o : sliceable) {
        EXPECT_EQ(o->GetTag(), "plank");
        auto* body = o->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // A kinematic body is not pulled by gravity, so the plank stays where it is placed until
        // its body type changes.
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
    // The counts are exact in both directions: a missing control on level 11 fails, and so does a
    // stray copy on another level.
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
    // The file is read twice: here as the events to replay, and below as plain JSON for the level
    // and stars fields that this test checks itself.
    auto script = engine::InputScript::Load(file, &error);
    ASSERT_TRUE(script) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = ParseJson(text.str());
    ASSERT_TRUE(json);
    // A missing field reads as 0, which fails here because levels start at 1, and fails the lower
    // bound on stars as well.
    EXPECT_EQ((*json)["level"].AsInt(0), n);
    const int stars = (*json)["stars"].AsInt(0);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    // Three down/move/up events per stroke, no more strokes than the level's budget.
    EXPECT_EQ(script->events.size() % 3, 0u);
    // With a budget of 3 slices a script may hold at most 9 events. The division is exact when the
    // check above holds.
    EXPECT_LE(int(script->events.size() / 3), LevelConfig::BuildTable().at(n).sliceCount);
}

TEST_P(LevelContent, LeadStartsStandingOnSceneryClearOfThePlankAndWinsOnTheGround) {
    const int n = GetParam();
    const GameObject* level = resources.LoadTemplate("Levels/level" + std::to_string(n));
    const GameObject* plank = resources.LoadTemplate("Levels/plank" + std::to_string(n));
    // One skin is enough here because SkinsShareOneBody compares the components of the others with
    // skin1.
    const GameObject* skin = resources.LoadTemplate("Skins/skin1");
    ASSERT_TRUE(level && plank && skin);
    const std::vector<Box> scenery = Scenery(level);
    // Skins are authored in world units, so this size is used as it is, without the division by
    // 100 that level boxes need.
    const Vec2 lead = skin->GetComponent<engine::CapsuleCollider2D>()->size;
    const engine::Vec3 start = level->Find("leadPoint")->transform.GetLocalPosition() * 0.01f;
    // Takes the capsule as centred on the lead point, since its offset is not added. A height of
    // 1.2 puts the feet 0.6 below the point.
    const float feet = start.y - lead.y / 2;
    // Held still until it walks, a lead above the ground would hang in the air.
    for (float x : {start.x - lead.x / 4, start.x, start.x + lead.x / 4}) {
        // Probing the centre and a quarter of the width to each side catches a lead that starts
        // half over a gap or a step. The tolerance of 0.02 units equals 2 canvas px.
        const std::optional<float> under = SurfaceAt(scenery, x);
        EXPECT_TRUE(under && std::abs(*under - feet) < 0.02f) << "the lead's feet at " << x << ", " << feet;
    }
    // A corner counts as inside when it lies within the lead's width and between feet and head.
    // The margin of 0.01 lets a plank rest on the same ground beside the feet without failing.
    for (const auto& ring : PlankOutlines(level, plank))
        for (Vec2 v : ring)
            EXPECT_FALSE(std::abs(v.x - start.x) < lead.x / 2 && v.y > feet + 0.01f && v.y < feet + lead.y)
                << "a plank corner inside the lead at " << v.x << ", " << v.y;

    const GameObject* end = nullptr;
    for (size_t i = 0; i < level->GetChildCount(); ++i)
        if (level->GetChild(i)->GetTag() == "endPoint") end = level->GetChild(i);
    ASSERT_NE(end, nullptr);
    // The box type is required here, more strictly than in the template test, because the height
    // of the trigger is measured from its size.
    auto* trigger = end->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(trigger, nullptr);
    const engine::Vec3 e = end->transform.GetLocalPosition();
    const float cx = (e.x + trigger->offset.x) / 100, cy = (e.y + trigger->offset.y) / 100;
    const float bottom = cy - trigger->size.y / 200, top = cy + trigger->size.y / 200;
    // The ground is measured under the middle of the trigger, so scenery must reach at least that
    // far.
    const std::optional<float> ground = SurfaceAt(scenery, cx);
    ASSERT_TRUE(ground) << "nothing under the end point";
    // Reaching into the ground and only a little above it: the lead wins with its feet down.
    EXPECT_LT(bottom, *ground);
    // The top must lie between 5 and 25 canvas px above the ground. With ground at -1.0, a box 30
    // px high centred at y -100 spans -1.15 to -0.85 and passes.
    EXPECT_GT(top, *ground + 0.05f);
    EXPECT_LT(top, *ground + 0.25f);
}

TEST_P(LevelContent, TipLineCutsAcrossThePlank) {
    const int n = GetParam();
    const GameObject* level = resources.LoadTemplate("Levels/level" + std::to_string(n));
    const GameObject* plank = resources.LoadTemplate("Levels/plank" + std::to_string(n));
    ASSERT_TRUE(level && plank);
    const GameObject* tip = level->Find("tipLine");
    const engine::Vec3 mid = tip->transform.GetLocalPosition() * 0.01f;
    const float angle = tip->transform.GetLocalEulerAngles().z * 3.14159265f / 180;
    // The width is in canvas px and is halved as well: 300 px gives 1.5 units to each side of the
    // middle.
    const float half = tip->GetComponent<engine::RectTransform>()->size.x / 200;
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const Vec2 a{mid.x - d.x * half, mid.y - d.y * half}, b{mid.x + d.x * half, mid.y + d.y * half};
    // Zero when the vectors are parallel. If u has length 1, the absolute value is the distance of
    // v from the line along u.
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    int cutThrough = 0;
    for (const auto& ring : PlankOutlines(level, plank)) {
        int crossings = 0;
        float longest = 0;
        Vec2 along{1, 0};
        for (size_t i = 0; i < ring.size(); ++i) {
            // The modulus joins the last corner to the first, which closes the outline.
            const Vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
            const Vec2 pq{q.x - p.x, q.y - p.y}, ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
            const float den = cross(ab, pq);
            // A den near zero means the edge is parallel to the tip line and has no single
            // crossing point, so it is skipped rather than divided by.
            if (std::abs(den) > 1e-9f) {
                // Solves a + t*ab = p + u*pq. For a (0,0), b (4,0), p (1,-1), q (1,1): den is 8, t
                // is 2/8 = 0.25 and u is 4/8 = 0.5, so they meet at (1,0). Both values must lie in
                // 0 to 1 for the crossing to fall on both segments.
                const float t = cross(ap, pq) / den, u = cross(ap, ab) / den;
                crossings += t >= 0 && t <= 1 && u >= 0 && u <= 1;
            }
            const float len = std::hypot(pq.x, pq.y);
            // Keeps the direction of the longest edge as the run of the plank. An edge of zero
            // length never gets here, so the division is sound.
            if (len > longest) longest = len, along = {pq.x / len, pq.y / len};
        }
        // A line that goes in and out crosses the outline at least twice. One crossing means the
        // tip line ends inside the plank, which would not cut it through.
        if (crossings < 2) continue;
        ++cutThrough;
        // On a long plank the hint runs across it, as a finger would swipe.
        float thickness = 0;
        for (Vec2 v : ring)
            thickness = std::max(thickness, std::abs(cross(along, {v.x - ring[0].x, v.y - ring[0].y})));
        // A compact piece has no clear long direction, so it counts as cut but its angle is not
        // judged. An outline of 4 by 0.3 is judged, as 4 is over 0.6; a square of 1 by 1 is not,
        // as 1 is under 2.
        if (longest < 2 * thickness) continue;
        // Both vectors have length 1, so this is the sine of the angle between them, whichever way
        // each points. The limit is about 0.42: a line at 90 degrees gives 1 and passes, one at 20
        // degrees gives 0.34 and fails.
        const float sine = std::abs(cross(along, d));
        EXPECT_GT(sine, std::sin(25 * 3.14159265f / 180)) << "the tip line runs along the plank";
    }
    EXPECT_GE(cutThrough, 1) << "the tip line cuts no plank";
}

// The end of Range is exclusive, so this covers levels 1 to 30.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelContent, ::testing::Range(1, 31));

TEST_P(SkinContent, SkinCarriesWhatTheLeadNeeds) {
    const GameObject* skin = resources.LoadTemplate("Skins/skin" + std::to_string(GetParam()));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetTag(), "lead");
    EXPECT_NE(skin->GetComponent<LeadControl>(), nullptr);
    auto* body = skin->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBodyType(), engine::RigidbodyType2D::Kinematic);
    // Collider, body and LeadControl must sit on the skin's root object, while the animator below
    // may be on a child.
    EXPECT_NE(skin->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(skin->GetComponentInChildren<engine::SpriteAnimator>(true), nullptr);
}

// Solutions replay with any skin in use, so the six leads must be the same body.
TEST_F(Content, SkinsShareOneBody) {
    // Compares the root's component list as text, so any differing value shows up, while names and
    // child objects may differ between skins. A file that cannot be parsed gives an empty string.
    auto body = [&](int k) {
        std::ifstream in(std::string(PF_ASSETS_SRC) + "/Skins/skin" + std::to_string(k) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto json = ParseJson(text.str());
        return json ? (*json)["components"].Dump() : std::string();
    };
    const std::string first = body(1);
    // Without this, six unreadable files would compare as equal.
    ASSERT_FALSE(first.empty());
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(body(k), first) << "skin " << k;
}

// The exclusive end gives skins 1 to 6, the same six that SkinsShareOneBody compares.
INSTANTIATE_TEST_SUITE_P(AllSkins, SkinContent, ::testing::Range(1, 7));
}  // namespace

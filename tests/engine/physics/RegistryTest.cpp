// Registration by type name and template settings read from JSON.
#include <gtest/gtest.h>

#include "base/JsonValue.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

using namespace engine;

// Takes the path a template takes: parse, create by the "type" name, load the settings. The checks
// on the way apply to every component tested below.
template <class T>
std::unique_ptr<T> Make(const char* json) {
    // Runs on each call, so registering the same components repeatedly has to be harmless.
    RegisterPhysicsComponents();
    std::optional<JsonValue> v = ParseJson(json);
    EXPECT_TRUE(v.has_value());
    std::unique_ptr<Component> c = ComponentRegistry::Instance().Create((*v)["type"].AsString());
    EXPECT_NE(c, nullptr);
    // googletest's ASSERT macros need a function that returns void, so the null case is handled by
    // hand; the caller's ASSERT_TRUE then ends the test.
    if (!c) return nullptr;
    LoadContext context;
    c->Load(*v, context);
    // A member name that Load doesn't know would show up here as a warning, so a misspelt key
    // can't pass unnoticed as a default value.
    EXPECT_EQ(context.Warnings(), std::vector<std::string>{}) << "every member here is a known one";
    EXPECT_EQ(c->GetTypeName(), (*v)["type"].AsString());
    return std::unique_ptr<T>(dynamic_cast<T*>(c.release()));
}

TEST(PhysicsRegistry, SettingsComeFromJson) {
    auto rb = Make<Rigidbody2D>(R"({"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0.5,"mass":3,
                                    "linearDrag":0.1,"angularDrag":0.2,"freezeRotation":true})");
    ASSERT_TRUE(rb);
    // Enum settings are written as names in the JSON, here "Kinematic", and have to arrive as the
    // matching enum value.
    EXPECT_EQ(rb->GetBodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->GetGravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->GetMass(), 3);
    EXPECT_FLOAT_EQ(rb->GetLinearDrag(), 0.1f);
    EXPECT_FLOAT_EQ(rb->GetAngularDrag(), 0.2f);
    EXPECT_TRUE(rb->GetFreezeRotation());

    auto box =
        Make<BoxCollider2D>(R"({"type":"BoxCollider2D","size":[1,0.2],"offset":[0.5,0],"isTrigger":true})");
    ASSERT_TRUE(box);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(box->size, (Vec2{1, 0.2f}));
    EXPECT_EQ(box->offset, (Vec2{0.5f, 0}));
    EXPECT_TRUE(box->isTrigger);

    auto circle =
        Make<CircleCollider2D>(R"({"type":"CircleCollider2D","radius":0.25,"offset":{"x":1,"y":2}})");
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->radius, 0.25f);
    // This offset is written as an object with x and y, the box's as an array: both forms must be
    // read.
    EXPECT_EQ(circle->offset, (Vec2{1, 2}));

    auto capsule =
        Make<CapsuleCollider2D>(R"({"type":"CapsuleCollider2D","size":[2,1],"direction":"Horizontal"})");
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->direction, CapsuleDirection2D::Horizontal);

    auto poly = Make<PolygonCollider2D>(
        R"({"type":"PolygonCollider2D","paths":[[[0,0],[4,0],[4,4],[0,4]],[[1,1],[1,2],[2,2]]]})");
    ASSERT_TRUE(poly);
    // ASSERT, because the next lines index path 1 and a point of path 0.
    ASSERT_EQ(poly->GetPathCount(), 2u);
    EXPECT_EQ(poly->GetPath(1).size(), 3u);
    EXPECT_EQ(poly->GetPath(0)[2], (Vec2{4, 4}));

    auto hinge = Make<HingeJoint2D>(
        R"({"type":"HingeJoint2D","anchor":[0.5,0],"connectedAnchor":[1,1],"autoConfigureConnectedAnchor":false,
            "useLimits":true,"lowerAngle":-30,"upperAngle":45})");
    ASSERT_TRUE(hinge);
    EXPECT_EQ(hinge->anchor, (Vec2{0.5f, 0}));
    EXPECT_EQ(hinge->connectedAnchor, (Vec2{1, 1}));
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor);
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_FLOAT_EQ(hinge->upperAngle, 45);

    // Checked for registration only. Has() relies on the Make calls above having already
    // registered the components.
    EXPECT_TRUE(ComponentRegistry::Instance().Has("DistanceJoint2D"));
}

// A component is configured outside any scene and cloned. The copy must carry the path and the
// trigger flag, which are settings.
TEST(PhysicsRegistry, CopiesKeepSettingsNotRunTimeState) {
    PolygonCollider2D original;
    original.SetPath(0, {{0, 0}, {1, 0}, {0, 1}});
    original.isTrigger = true;
    std::unique_ptr<Component> copy = original.Clone();
    // Clone returns the base type, so the cast also proves that the copy has the same concrete
    // type. The unique_ptr above keeps ownership; pc only borrows.
    auto* pc = dynamic_cast<PolygonCollider2D*>(copy.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GetPath(0).size(), 3u);
    EXPECT_TRUE(pc->isTrigger);
    // Neither object was ever put into a scene, so the copy has its path but no fixtures: those
    // belong to the running simulation and not to the settings.
    EXPECT_EQ(pc->GetFixtureCount(), 0u);
}

}  // namespace

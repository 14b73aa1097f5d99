// Transform: world placement through parents and re-parenting with and without keeping it.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Builds small object trees in a scene and compares world and local placement with figures worked
// out by hand. Local values are set first, then read back through the parents, so a wrong order of
// scale, rotation and translation shows up as a wrong number. Vectors are compared axis by axis
// within a tolerance, because the results pass through float trigonometry.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    Scene scene;
    GameObject* canvas = scene.CreateObject("canvas");
    canvas->transform.SetLocalScale({0.01f, 0.01f, 1});
    GameObject* panel = scene.CreateObject("panel", canvas);
    panel->transform.SetLocalPosition({100, 200, 0});
    panel->transform.SetLocalEulerAngles({0, 0, 90});
    GameObject* leaf = scene.CreateObject("leaf", panel);
    leaf->transform.SetLocalPosition({50, 0, 0});

    // The canvas scale shrinks the panel's offset: 100 * 0.01 = 1 and 200 * 0.01 = 2.
    ExpectNear(panel->transform.GetPosition(), {1, 2, 0});
    // The panel's quarter turn takes the leaf's (50, 0) to (0, 50), which the canvas scales to (0,
    // 0.5) and the panel's position lifts to (1, 2.5).
    ExpectNear(leaf->transform.GetPosition(), {1, 2.5f, 0});
    ExpectNear(leaf->transform.GetRight(), {0, 1, 0});
    ExpectNear(leaf->transform.GetUp(), {-1, 0, 0});
    ExpectNear(leaf->transform.GetLossyScale(), {0.01f, 0.01f, 1});
    ExpectNear(leaf->transform.InverseTransformPoint(leaf->transform.TransformPoint({3, 4, 0})), {3, 4, 0});

    leaf->transform.SetPosition({0, 0, 0});
    ExpectNear(leaf->transform.GetPosition(), {0, 0, 0});
    // Setting a world position solves for the local one: the origin lies at (-100, -200) from the
    // panel, and undoing the 90 degree turn gives (-200, 100).
    ExpectNear(leaf->transform.GetLocalPosition(), {-200, 100, 0});
}

TEST(TransformTest, ReparentKeepsOrResetsWorldPlacement) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    a->transform.SetLocalPosition({5, 0, 0});
    a->transform.SetLocalScale({2, 2, 1});
    GameObject* b = scene.CreateObject("b");
    b->transform.SetLocalPosition({1, 1, 0});
    b->transform.SetLocalEulerAngles({0, 0, 30});

    b->SetParent(a, true);
    ExpectNear(b->transform.GetPosition(), {1, 1, 0});
    EXPECT_NEAR(b->transform.GetEulerAngles().z, 30, 1e-3);
    ExpectNear(b->transform.GetLossyScale(), {1, 1, 1});
    // Keeping the world placement rewrites the local one: (1 - 5) / 2 = -2 and 1 / 2 = 0.5.
    ExpectNear(b->transform.GetLocalPosition(), {-2, 0.5f, 0});

    GameObject* c = scene.CreateObject("c");
    c->transform.SetLocalPosition({1, 1, 0});
    c->SetParent(a, false);
    ExpectNear(c->transform.GetLocalPosition(), {1, 1, 0});
    // Without keeping it the local values stay and the world ones follow the new parent: 5 + 2 * 1
    // = 7 and 2 * 1 = 2.
    ExpectNear(c->transform.GetPosition(), {7, 2, 0});

    c->SetParent(nullptr, true);
    EXPECT_EQ(c->GetParent(), nullptr);
    ExpectNear(c->transform.GetPosition(), {7, 2, 0});
    EXPECT_EQ(scene.Find("c"), c);
}

TEST(TransformTest, TurnedAboutYMirrorsTheRightAxis) {
    Scene scene;
    GameObject* marker = scene.CreateObject("leadPoint");
    marker->transform.SetLocalEulerAngles({0, 180, 0});
    ExpectNear(marker->transform.GetRight(), {-1, 0, 0});
    GameObject* lead = scene.CreateObject("lead");
    // A half turn about Z would give the same right axis but flip up, so the right axis alone does
    // not settle the result.
    lead->transform.SetRight(marker->transform.GetRight());
    ExpectNear(lead->transform.GetRight(), {-1, 0, 0});
    // Facing left must not turn the lead upside down.
    ExpectNear(lead->transform.GetUp(), {0, 1, 0});
}

TEST(TransformTest, EulerRoundTrips) {
    struct Case {
        Vec3 euler;
    };
    for (Case c :
         {Case{{0, 0, 0}}, Case{{0, 0, 45}}, Case{{0, 180, 0}}, Case{{10, 20, 30}}, Case{{0, 90, 270}}}) {
        Vec3 back = Quat::Euler(c.euler).ToEuler();
        Quat q1 = Quat::Euler(c.euler), q2 = Quat::Euler(back);
        // Different angle triples can describe one rotation, so the quaternions are compared and
        // not the angles. q and -q are also the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(Quat::Dot(q1, q2)), 1.0f, 1e-4f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

}  // namespace

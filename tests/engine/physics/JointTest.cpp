// Hinge joints: pinning to the world, holding two bodies, re-pointing, finding them in tree order.
#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"

namespace physics_test {
namespace {

// The bar is 2 wide and centred on (0, 5), so the anchor (-1, 0) lies at (-1, 5) in the world.
// With no connected body set, the hinge has to hold that point where it was at the start.
TEST_F(PhysicsTest, HingeWithoutConnectedBodyPinsToTheWorld) {
    GameObject* bar = Box("bar", {0, 5}, {2, 0.2f}, RigidbodyType2D::Dynamic);
    auto* hinge = bar->AddComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};  // the bar's left end
    const Vec2 pin{-1, 5};
    float maxDrift = 0;
    for (int i = 0; i < 180; ++i) {
        scene.Frame(kFrame);
        // The largest drift over all 180 frames is kept, so a joint that stretches during the
        // swing and recovers by the end still fails.
        maxDrift = std::max(maxDrift, Vec2::Distance(hinge->GetWorldAnchor(), pin));
    }
    EXPECT_LT(maxDrift, 0.02f) << "the end stays on the pin";
    EXPECT_LT(Pos(bar).y, 4.5f) << "the bar swung down about it";
    ASSERT_NE(hinge->GetB2Joint(), nullptr);
}

// First hangs the weight from a, then moves the same hinge to b while it is in use. The anchor (0,
// 2) on a weight at (0, 3) falls on a's centre at (0, 5).
TEST_F(PhysicsTest, HingeHoldsTwoBodiesAndFollowsARepointedBody) {
    GameObject* a = Box("a", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
    GameObject* b = Box("b", {6, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
    GameObject* weight = Box("weight", {0, 3}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    auto* hinge = weight->AddComponent<HingeJoint2D>();
    hinge->anchor = {0, 2};  // at a's centre
    hinge->SetConnectedBody(Body(a));
    Run(1);
    EXPECT_NEAR(Pos(weight).y, 3.0f, 0.02f) << "hangs under a";
    // The connected body is the joint's body B, which lets the test see which object the Box2D
    // joint really holds.
    EXPECT_EQ(hinge->GetB2Joint()->GetBodyB(), Body(a)->GetB2Body());

    // Re-pointed: the joint is rebuilt to b, anchored where the anchor is now.
    hinge->autoConfigureConnectedAnchor = false;
    // Measured from the connected body, so (0, 0) is b's centre. It is set before SetConnectedBody
    // so that the value is in place for the rebuild; automatic configuration is off so that it
    // counts.
    hinge->connectedAnchor = {0, 0};
    hinge->SetConnectedBody(Body(b));
    Run(3);
    EXPECT_EQ(hinge->GetB2Joint()->GetBodyB(), Body(b)->GetB2Body());
    // A satisfied hinge has both anchors at the same point, so their distance shows how far the
    // joint is from having pulled the weight over.
    EXPECT_LT(Vec2::Distance(hinge->GetWorldAnchor(), hinge->GetWorldConnectedAnchor()), 0.05f);
    // The weight's centre is 2 from its anchor, so once the anchor is at b (x = 6) it can't be
    // further left than about 4.
    EXPECT_GT(Pos(weight).x, 4.0f) << "swung over to b";
}

// The test adds no Rigidbody2D itself: the hinge has to bring one along.
TEST_F(PhysicsTest, AddingAHingeGivesTheObjectABody) {
    GameObject* node = scene.CreateObject("node");
    node->AddComponent<HingeJoint2D>();
    EXPECT_NE(node->GetComponent<Rigidbody2D>(), nullptr);
}

TEST_F(PhysicsTest, ConnectedBodyDestroyedLeavesTheJointPinnedToTheWorld) {
    GameObject* holder = Box("holder", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
    GameObject* weight = Box("weight", {0, 4}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    auto* hinge = weight->AddComponent<HingeJoint2D>();
    hinge->anchor = {0, 1};
    hinge->SetConnectedBody(Body(holder));
    Run(0.5f);
    // The hinge is not told to let go; it still names the destroyed body. The weight must then
    // stay at y = 4 for a further second instead of falling.
    scene.Destroy(holder);
    Run(1);
    EXPECT_NEAR(Pos(weight).y, 4.0f, 0.02f);
    ASSERT_NE(hinge->GetB2Joint(), nullptr);
}

struct DistanceCase {
    const char* name;
    bool maxDistanceOnly;
    Vec2 kick;      // velocity given to the weight
    float minSeen;  // smallest anchor distance allowed during the run
};

class DistanceTest : public PhysicsTest, public ::testing::WithParamInterface<DistanceCase> {};

// Holder and weight start 2 apart and the test gives no distance, so the joint has to take 2 from
// their positions. Both cases share the upper limit and differ in how close the weight may come.
TEST_P(DistanceTest, DistanceJointKeepsOrCapsTheDistance) {
    const DistanceCase& dc = GetParam();
    GameObject* holder = Box("holder", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
    GameObject* weight = Ball("weight", {2, 5}, 0.2f, RigidbodyType2D::Dynamic);
    auto* joint = weight->AddComponent<DistanceJoint2D>();
    joint->SetConnectedBody(Body(holder));
    joint->maxDistanceOnly = dc.maxDistanceOnly;
    // The kick points from the weight straight at the holder: a rigid joint has to resist it,
    // while a rope goes slack.
    Body(weight)->SetVelocity(dc.kick);
    // Both start outside the expected range, so the first frame's distance of about 2 replaces
    // them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 180; ++i) {
        scene.Frame(kFrame);
        float d = Vec2::Distance(Pos(weight), Pos(holder));
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_FLOAT_EQ(joint->distance, 2.0f) << "found when built";
    EXPECT_LT(hi, 2.03f);
    EXPECT_GT(lo, dc.minSeen);
    if (dc.maxDistanceOnly) {
        // Needed because the rope's lower bound of 0 would also accept a joint that behaves as a
        // rigid rod.
        EXPECT_LT(lo, 1.9f) << "a rope lets it come closer";
    }
}

INSTANTIATE_TEST_SUITE_P(Distance, DistanceTest,
                         ::testing::Values(DistanceCase{"Rigid", false, {-3, 0}, 1.97f},
                                           DistanceCase{"Rope", true, {-3, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hinges are added in the order j2, j4, j1, j3, so a list in order of creation would fail.
// Tree order visits a parent before its children and finishes r1's subtree before r2: r1, c1, c2,
// r2.
TEST_F(PhysicsTest, FindAllListsAnchoredJointsInTreeOrder) {
    GameObject* r1 = scene.CreateObject("r1");
    GameObject* r2 = scene.CreateObject("r2");
    GameObject* c1 = scene.CreateObject("c1", r1);
    GameObject* c2 = scene.CreateObject("c2", r1);
    auto* j2 = r2->AddComponent<HingeJoint2D>();
    auto* j4 = c2->AddComponent<HingeJoint2D>();
    auto* j1 = r1->AddComponent<HingeJoint2D>();
    auto* j3 = c1->AddComponent<HingeJoint2D>();
    std::vector<AnchoredJoint2D*> expected{j1, j3, j4, j2};
    EXPECT_EQ(AnchoredJoint2D::FindAll(scene), expected);
}

}  // namespace
}  // namespace physics_test

// Colliders: holes, concave outlines, following transforms, capsules and refused paths.
#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "base/Log.h"
#include "engine/physics/CapsuleCollider2D.h"

namespace physics_test {
namespace {

// Builds colliders of many shapes in a Box2D world, steps the scene and checks where bodies come
// to rest, which points overlap and how many fixtures exist. Polygon, Box, Ball and Object create
// the test objects; passing nullopt for the body type leaves them without a rigidbody, so they
// stand still as scenery. Fixtures follow changes to shape or transform when the scene steps,
// which is why a frame runs before most checks. Refused shapes are recognised by a fixture count
// of zero and a line in the captured log.
std::vector<Vec2> Square(float h, bool clockwise = false) {
    // Here h is half the side, so Square(3) is 6 units wide. The corners run counter-clockwise
    // unless reversed.
    std::vector<Vec2> s{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    if (clockwise) std::reverse(s.begin(), s.end());
    return s;
}

TEST_F(PhysicsTest, BallInsideTheHoleOfARingStaysInside) {
    // The second path cuts a hole 4 units wide into a square of 6, and it runs the opposite way
    // round.
    GameObject* ring = Polygon("ring", {0, 0}, {Square(3), Square(2, true)}, std::nullopt);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, RigidbodyType2D::Dynamic);
    Body(ball)->SetVelocity({6, 4});
    ball->GetComponent<CircleCollider2D>()->bounciness = 0.8f;
    float maxAbs = 0;
    for (int i = 0; i < 240; ++i) {
        scene.Frame(kFrame);
        // The largest distance is kept over the whole run, so a ball that slips out at some moment
        // is caught even if it ends up inside.
        maxAbs = std::max({maxAbs, std::fabs(Pos(ball).x), std::fabs(Pos(ball).y)});
    }
    // The hole's walls are at 2 and the ball's radius is 0.3, so its centre should stay within
    // 1.7; 1.75 allows for a little overlap on impact.
    EXPECT_LT(maxAbs, 2.0f - 0.25f) << "never through the hole's walls";
    // A shape with a hole cannot be one convex piece, so it must have been split.
    EXPECT_GT(ring->GetComponent<PolygonCollider2D>()->GetFixtureCount(), 1u);
    EXPECT_FALSE(ring->GetComponent<PolygonCollider2D>()->OverlapPoint({0, 0})) << "the hole is empty";
    // At 2.5 the point lies in the solid band between the hole's edge at 2 and the outer edge at
    // 3.
    EXPECT_TRUE(ring->GetComponent<PolygonCollider2D>()->OverlapPoint({2.5f, 0}));
}

TEST_F(PhysicsTest, ConcaveLShapeCollidesAlongItsInnerCorner) {
    // An L lying on its back: the inner corner is at (1, 1).
    Polygon("L", {0, 0}, {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}, std::nullopt);
    // Starts 0.05 above its resting height on the lower arm and slides left until its edge meets
    // the wall at x = 1, leaving the centre at 1.3.
    GameObject* ball = Ball("ball", {3, 1.35f}, 0.3f, RigidbodyType2D::Dynamic);
    Body(ball)->SetVelocity({-3, 0});
    Run(3);
    EXPECT_NEAR(Pos(ball).x, 1.3f, 0.05f) << "stopped by the inner wall";
    EXPECT_NEAR(Pos(ball).y, 1.3f, 0.05f) << "resting on the lower arm";
    // Nothing where the L is not: a ball dropped into the notch falls to the arm, not onto a hull.
    GameObject* drop = Ball("drop", {2.5f, 3.5f}, 0.3f, RigidbodyType2D::Dynamic);
    Run(2);
    // A convex hull would run from (4, 1) to (1, 4) and pass through (2.5, 2.5), holding the ball
    // far above 1.3.
    EXPECT_NEAR(Pos(drop).y, 1.3f, 0.05f);
}

struct FollowCase {
    const char* name;
    Vec3 parentScale;
    float parentAngle;
    // Both points are measured from the parent's position; the test adds (10, 0) to reach world
    // space.
    Vec2 inside, outside;
};

// PhysicsTest already brings in the test base class, so the parameter interface is added rather
// than TestWithParam, which would bring in a second one.
class FollowTest : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTest, CollidersFollowRotatedAndScaledParents) {
    const FollowCase& fc = GetParam();
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetLocalScale(fc.parentScale);
    parent->transform.SetEulerAngles({0, 0, fc.parentAngle});
    // A unit box on a child: a static body of its own, then a child of a body.
    GameObject* child = Box("child", {10, 0}, {1, 1}, std::nullopt, parent);
    // One step lets the collider build its fixture from the parent's scale and angle.
    scene.Frame(0.02f);
    auto* box = child->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->OverlapPoint(fc.inside + Vec2{10, 0}));
    EXPECT_FALSE(box->OverlapPoint(fc.outside + Vec2{10, 0}));

    // The body arrives after the collider was built, so the box has to move over to it and keep
    // the same shape in the world.
    parent->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    scene.Frame(0.02f);
    EXPECT_EQ(box->GetAttachedRigidbody(), Body(parent));
    EXPECT_TRUE(box->OverlapPoint(fc.inside + Vec2{10, 0}));
    EXPECT_FALSE(box->OverlapPoint(fc.outside + Vec2{10, 0}));

    // Turning the parent turns the child's shape with it.
    parent->transform.SetEulerAngles({0, 0, fc.parentAngle + 90});
    Run(0.1f);
    // A quarter turn takes (x, y) to (-y, x): the ScaledX point (1.4, 0.45) becomes (-0.45, 1.4).
    Vec2 turnedInside{-fc.inside.y, fc.inside.x};
    EXPECT_TRUE(box->OverlapPoint(turnedInside + Vec2{10, 0}));
}

// In ScaledX the unit box becomes 3 wide, so 1.4 is inside its half-width of 1.5 while 0.55 is
// above its half-height of 0.5. Mirrored has a negative scale, which must still give a solid box,
// 2 wide.
INSTANTIATE_TEST_SUITE_P(Follow, FollowTest,
                         ::testing::Values(FollowCase{"Plain", {1, 1, 1}, 0, {0.45f, 0.45f}, {0.55f, 0}},
                                           FollowCase{"ScaledX", {3, 1, 1}, 0, {1.4f, 0.45f}, {0, 0.55f}},
                                           // Scale (2, 1) then a quarter turn: 1 wide, 2 tall.
                                           FollowCase{
                                               "ScaledAndTurned", {2, 1, 1}, 90, {0.45f, 0.95f}, {0.6f, 0}},
                                           FollowCase{"Mirrored", {-2, 1, 1}, 0, {-0.95f, 0.45f}, {0, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChildColliderOfABodyIsPartOfIt) {
    Box("ground", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* body = Box("body", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    GameObject* arm = Box("arm", {0, 3}, {1, 1}, std::nullopt, body);
    arm->transform.SetLocalPosition({0, -1.5f, 0});  // hangs below the body
    // Without this the body could tip over on its arm and the height below would mean nothing.
    Body(body)->SetFreezeRotation(true);
    Run(3);
    EXPECT_EQ(arm->GetComponent<BoxCollider2D>()->GetAttachedRigidbody(), Body(body));
    // The arm's centre is 1.5 below the body and its half-height is 0.5, so the body rests at 2.0.
    // If the arm did not count, the body would sink to 0.5.
    EXPECT_NEAR(Pos(body).y, 2.0f, 0.03f) << "rests on the arm's box, 1.5 below it";
}

struct CapsuleCase {
    const char* name;
    CapsuleDirection2D direction;
    Vec2 size;
    float restY;  // centre height on the ground
};

class CapsuleTest : public PhysicsTest, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleTest, CapsuleRestsOnItsExtent) {
    const CapsuleCase& cc = GetParam();
    // The ground's top is at y = 0, so a resting centre height equals the capsule's half-height.
    Box("ground", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* o = Object("capsule", {0, 3}, RigidbodyType2D::Dynamic);
    auto* cap = o->AddComponent<CapsuleCollider2D>();
    cap->size = cc.size;
    cap->direction = cc.direction;
    // Keeps the upright capsule from falling on its side.
    Body(o)->SetFreezeRotation(true);
    Run(3);
    EXPECT_NEAR(Pos(o).y, cc.restY, 0.03f);
}

// A capsule 2 tall rests at 1.0, and one lying down and 0.5 thick at 0.25. ShortIsCircle is less
// tall than wide, so its round ends decide: a circle of diameter 1, resting at 0.5 and not at
// 0.25.
INSTANTIATE_TEST_SUITE_P(
    Capsules, CapsuleTest,
    ::testing::Values(CapsuleCase{"Vertical", CapsuleDirection2D::Vertical, {0.5f, 2}, 1.0f},
                      CapsuleCase{"Horizontal", CapsuleDirection2D::Horizontal, {2, 0.5f}, 0.25f},
                      CapsuleCase{"ShortIsCircle", CapsuleDirection2D::Vertical, {1, 0.5f}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadPathCase {
    const char* name;
    std::vector<std::vector<Vec2>> paths;
    // A piece of the text that the log line must contain for this kind of fault.
    const char* reason;
};

class BadPathTest : public PhysicsTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPathTest, DegeneratePathsAreRefusedWithALogLine) {
    const BadPathCase& bc = GetParam();
    // Must exist before the polygon is made, so that the refusal is recorded. Quiet mode does not
    // keep lines from the capture.
    LogCapture capture;
    Log::SetQuiet(true);
    GameObject* o = Polygon("bad", {0, 0}, bc.paths, RigidbodyType2D::Dynamic);
    // Runs several steps, which gives the collider the chance to log again and makes the count of
    // one below meaningful.
    Run(0.1f);
    Log::SetQuiet(false);
    auto* pc = o->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(pc->GetFixtureCount(), 0u);
    EXPECT_TRUE(capture.Contains("PolygonCollider2D on \"bad\": paths refused"))
        << ::testing::PrintToString(capture.Texts());
    EXPECT_TRUE(capture.Contains(bc.reason)) << ::testing::PrintToString(capture.Texts());
    EXPECT_EQ(capture.Count("refused"), 1u) << "logged once, not every step";
    // A good path afterwards gives the collider its fixtures.
    pc->SetPathCount(1);
    pc->SetPath(0, Square(1));
    scene.Frame(0.02f);
    EXPECT_EQ(pc->GetFixtureCount(), 1u);
}

// BowTie's first edge meets the one from (2, 0) to (0, 1) at x = 2/3. Spike runs to x = 2 and
// doubles back along the same line. In PathsCrossing each path is fine alone, but the second spans
// x from 0.5 to 2 and cuts the square's edge at 1.
INSTANTIATE_TEST_SUITE_P(
    BadPaths, BadPathTest,
    ::testing::Values(
        BadPathCase{"TwoPoints", {{{0, 0}, {1, 0}}}, "fewer than 3 points"},
        BadPathCase{"Collinear", {{{0, 0}, {1, 0}, {2, 0}}}, "zero area"},
        BadPathCase{"RepeatedPoint", {{{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 1}}}, "repeated point"},
        BadPathCase{"BowTie", {{{0, 0}, {2, 2}, {2, 0}, {0, 1}}}, "self-crossing"},
        BadPathCase{"Spike", {{{0, 0}, {2, 0}, {1, 0}, {1, 1}}}, "self-crossing"},
        BadPathCase{"NotANumber", {{{0, 0}, {NAN, 0}, {1, 1}}}, "non-finite"},
        BadPathCase{
            "PathsCrossing", {Square(1), {{0.5f, -0.5f}, {2, -0.5f}, {2, 0.5f}, {0.5f, 0.5f}}}, "cross"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TinyOrFlatShapesNeverReachBox2D) {
    LogCapture capture;
    Log::SetQuiet(true);
    GameObject* flat = Box("flat", {0, 0}, {1, 0}, RigidbodyType2D::Dynamic);
    GameObject* dot = Ball("dot", {3, 0}, 0.001f, RigidbodyType2D::Dynamic);
    GameObject* squashed = Box("squashed", {6, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    // The box's own size is fine; the scale makes it flat, so shapes must be judged after scaling.
    squashed->transform.SetLocalScale({1, 1e-5f, 1});
    GameObject* vanished = Polygon("vanished", {9, 0}, {Square(1)}, RigidbodyType2D::Dynamic);
    vanished->transform.SetLocalScale({1e-5f, 1e-5f, 1});
    Run(0.1f);
    Log::SetQuiet(false);
    EXPECT_EQ(flat->GetComponent<BoxCollider2D>()->GetFixtureCount(), 0u);
    EXPECT_EQ(dot->GetComponent<CircleCollider2D>()->GetFixtureCount(), 0u);
    EXPECT_EQ(squashed->GetComponent<BoxCollider2D>()->GetFixtureCount(), 0u);
    EXPECT_EQ(vanished->GetComponent<PolygonCollider2D>()->GetFixtureCount(), 0u);
    // One line for each of the four objects, although several steps were run.
    EXPECT_EQ(capture.Count("shape refused"), 4u) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PhysicsTest, SliverPieceStillCollidesAsASlab) {
    // A cut can leave a piece thinner than Box2D's welding distance: every part of it is flat, yet
    // it must not fall through the floor.
    LogCapture capture;
    // The floor's top is at y = -0.75 and it reaches from x = -4 to 4, under both pieces.
    Box("floor", {0, -1}, {8, 0.5f}, std::nullopt);
    GameObject* sliver = Polygon("sliver", {0, 1}, {{{-1, 0}, {1, 0.001f}, {1, 0.003f}, {-1, 0.002f}}},
                                 RigidbodyType2D::Dynamic);
    // A crumb a cut grazing a corner left (seen in random play of level 27).
    GameObject* crumb =
        Polygon("crumb", {3, 1}, {{{0.014441f, 0.508475f}, {0.014331f, 0.508610f}, {0.014168f, 0.508376f}}},
                RigidbodyType2D::Dynamic);
    Run(2.0f);
    for (GameObject* o : {sliver, crumb}) {
        // Both pieces must still get a fixture, unlike the shapes in the test above.
        EXPECT_EQ(o->GetComponent<PolygonCollider2D>()->GetFixtureCount(), 1u) << o->GetName();
        // Resting on the floor (the crumb's points sit half a unit above its origin); falling through
        // for two seconds would take it some 20 units down.
        EXPECT_GT(Pos(o).y, -1.5f) << o->GetName() << " rests on the floor";
    }
    EXPECT_FALSE(capture.Contains("refused")) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PhysicsTest, ParentScaledThroughZeroKeepsChildrenWhereTheyAre) {
    // A panel popping in from scale 0: its plain colliders come back, its bodies keep their places.
    LogCapture capture;
    Log::SetQuiet(true);
    GameObject* panel = scene.CreateObject("panel");
    panel->transform.SetPosition({1, 0, 0});
    // The floor has no body and so shrinks with the panel, while the crate below has its own body
    // and must keep its world position.
    GameObject* floor = Box("floor", {1, -1}, {6, 0.5f}, std::nullopt, panel);
    GameObject* crate = Box("crate", {2, 1}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, panel);
    // With gravity off, any movement of the crate comes from how the parent's scale is handled.
    Body(crate)->SetGravityScale(0);
    Run(0.1f);
    // Runs s from 0 to exactly 1. At 0 a local position cannot be found by dividing by the
    // parent's scale, which would give infinity or NaN.
    for (int i = 0; i <= 30; ++i) {
        float s = i / 30.0f;
        panel->transform.SetLocalScale({s, s, 1});
        scene.Frame(kFrame);
        Vec2 p = Pos(crate);
        // Stops at the first bad frame, since a NaN would spread to all later ones.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    Run(0.2f);
    Log::SetQuiet(false);
    EXPECT_NEAR(Pos(crate).x, 2.0f, 1e-3f);
    EXPECT_NEAR(Pos(crate).y, 1.0f, 1e-3f);
    // The floor was too small for a shape at the start of the tween and has to get its fixture
    // back as the panel grows.
    EXPECT_EQ(floor->GetComponent<BoxCollider2D>()->GetFixtureCount(), 1u);
    EXPECT_TRUE(floor->GetComponent<BoxCollider2D>()->OverlapPoint({1, -1}));
    // Two colliders hang under the panel, so one refusal each is the most allowed over the whole
    // tween.
    EXPECT_LE(capture.Count("shape refused"), 2u) << "refusals during the tween are logged once per collider";
}

TEST_F(PhysicsTest, TriggerFlagAndPathChangesRebuildFixtures) {
    GameObject* o = Polygon("p", {0, 0}, {Square(1)}, std::nullopt);
    auto* pc = o->GetComponent<PolygonCollider2D>();
    scene.Frame(0.02f);
    ASSERT_EQ(pc->GetFixtureCount(), 1u);
    EXPECT_FALSE(pc->GetFixtures()[0]->IsSensor());
    // The flag is a plain field and the path goes through a setter; one frame has to pick up both
    // changes.
    pc->isTrigger = true;
    pc->SetPath(0, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    scene.Frame(0.02f);
    EXPECT_GE(pc->GetFixtureCount(), 2u) << "an L needs more than one convex part";
    EXPECT_TRUE(pc->GetFixtures()[0]->IsSensor());
    EXPECT_TRUE(pc->OverlapPoint({3, 0.5f}));
    // This point is in the notch of the L, where one convex shape around all six corners would
    // still be empty, while (3, 0.5) lies in the lower arm.
    EXPECT_FALSE(pc->OverlapPoint({3, 3}));
    pc->SetEnabled(false);
    // No frame is run here, unlike after the changes above: disabling must take the fixtures out
    // immediately.
    EXPECT_EQ(pc->GetFixtureCount(), 0u) << "a disabled collider leaves the world at once";
}

}  // namespace
}  // namespace physics_test

// Rigid bodies: gravity, resting, forces, mass, kinematic driving and carrying.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodyFallsAndRestsOnStaticBox) {
    Box("ground", {0, 0}, {10, 1}, std::nullopt);
    // The 0.3 offset from the ground's centre lets the x check below notice a sideways slip or a
    // reset to the origin.
    GameObject* box = Box("box", {0.3f, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    // Free fall covers g * 0.5 * 0.5 / 2 units here, so a gravity of about 9.8 brings y from 5 to
    // roughly 3.8, just under the bound of 4.
    Run(0.5f);
    EXPECT_LT(Pos(box).y, 4.0f) << "it falls";
    Run(2.5f);
    // Top of the ground at 0.5, half a box above it (Box2D keeps a skin of about a centimetre).
    EXPECT_NEAR(Pos(box).y, 1.0f, 0.03f);
    EXPECT_NEAR(Pos(box).x, 0.3f, 1e-3f);
    EXPECT_NEAR(Body(box)->GetVelocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(Body(box)->GetPosition().y, Pos(box).y) << "transform written back from the body";
}

TEST_F(PhysicsTest, GravityScaleZeroFloats) {
    GameObject* box = Box("box", {1, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    Body(box)->SetGravityScale(0);
    Run(2);
    // Exact comparison works because nothing accelerates the body: a zero velocity adds exactly
    // zero to the position in each step.
    EXPECT_EQ(Pos(box).y, 5.0f);
    EXPECT_EQ(Body(box)->GetVelocity().y, 0.0f);
}

struct ForceCase {
    const char* name;
    bool warmUp;   // the body exists before the force (else the force waits for it)
    bool atPoint;  // applied off centre
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    const ForceCase& fc = GetParam();
    GameObject* box = Box("box", {0, 0}, {2, 2}, RigidbodyType2D::Dynamic);
    Rigidbody2D* rb = Body(box);
    rb->SetGravityScale(0);
    // Differs from both the default mass of 1 and the 4 that a 2 by 2 box gets from its area, so a
    // mix-up of masses would change the velocity checked below.
    rb->SetMass(2);
    // Gravity is off, so this extra step creates the body without giving it any speed. Without it
    // the force is added before any step has run and has to be kept until the body exists.
    if (fc.warmUp) scene.Frame(0.02f);
    ASSERT_EQ(rb->GetVelocity().x, 0.0f);
    // The point is half a unit above the centre, so the torque is 0 * 0 - 0.5 * 10 = -5, which is
    // clockwise. The linear push is the same as at the centre, so all cases share one velocity
    // check.
    if (fc.atPoint)
        rb->AddForceAtPosition({10, 0}, rb->GetPosition() + Vec2{0, 0.5f});
    else
        rb->AddForce({10, 0});
    scene.Frame(0.02f);  // exactly one physics step
    EXPECT_FLOAT_EQ(rb->GetMass(), 2.0f);
    // Force times step over mass: 10 * 0.02 / 2 = 0.1.
    EXPECT_NEAR(rb->GetVelocity().x, 10 * 0.02f / 2, 1e-6f);
    if (fc.atPoint) {
        EXPECT_LT(rb->GetAngularVelocity(), 0.0f) << "a push above the centre turns it clockwise";
    }
    // A force that was not cleared after its step would bring the velocity to 0.2 here.
    scene.Frame(0.02f);
    EXPECT_NEAR(rb->GetVelocity().x, 0.1f, 1e-6f) << "the force lasts one step only";
}

// The case name becomes the test's suffix, so it must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forces, ForceTest,
                         ::testing::Values(ForceCase{"AtCentre", true, false},
                                           ForceCase{"AtPoint", true, true},
                                           ForceCase{"BeforeBodyExists", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MassIsSetOrFromArea) {
    GameObject* a = Box("a", {0, 0}, {2, 2}, RigidbodyType2D::Dynamic);
    GameObject* b = Box("b", {5, 0}, {2, 2}, RigidbodyType2D::Dynamic);
    Body(b)->SetUseAutoMass(true);
    scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(Body(a)->GetMass(), 1.0f) << "default mass whatever the size";
    EXPECT_NEAR(Body(b)->GetMass(), 4.0f, 1e-4f) << "area times density";
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndContacts) {
    GameObject* k = Box("k", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* ball = Ball("ball", {0, 3}, 0.5f, RigidbodyType2D::Dynamic);
    Body(ball)->SetMass(100);
    // Lets the body come into being before it is pushed, while the ball is still in the air.
    Run(0.1f);
    // A dynamic body of mass 1 would gain 20 units per second from this in one 0.02 s step, so the
    // exact checks on position and velocity leave no room for a partial effect.
    Body(k)->AddForce({0, 1000});
    Run(2);
    EXPECT_EQ(Pos(k), (Vec2{0, 0}));
    EXPECT_EQ(Body(k)->GetVelocity(), (Vec2{0, 0}));
    EXPECT_NEAR(Pos(ball).y, 0.25f + 0.5f, 0.03f) << "the ball lands on it";
}

struct CarryCase {
    const char* name;
    bool moveParent;  // move the platform's parent instead of the platform
    Vec2 perFrame;    // transform movement per frame
};

class CarryTest : public PhysicsTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, KinematicMovedByItsTransformCarriesWhatRestsOnIt) {
    const CarryCase& cc = GetParam();
    GameObject* holder = scene.CreateObject("holder");
    GameObject* platform = Box("platform", {0, 0}, {6, 0.5f}, RigidbodyType2D::Kinematic, holder);
    GameObject* box = Box("box", {0, 0.76f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    // The box's underside starts at 0.51 and the platform's top is at 0.25, so it drops 0.26 and
    // settles in this second. The start position is taken after that, or the drop would count as
    // movement.
    Run(1);
    Vec2 start = Pos(box);
    GameObject* mover = cc.moveParent ? holder : platform;
    const int frames = 120;
    for (int i = 0; i < frames; ++i) {
        // Moving the holder leaves the platform's local position alone and changes its world
        // position, so the parent case checks that physics notices movement inherited through the
        // hierarchy.
        mover->transform.SetLocalPosition(mover->transform.GetLocalPosition() + Vec3(cc.perFrame));
        scene.Frame(kFrame);
    }
    Run(0.5f);
    Vec2 moved = Pos(box) - start;
    // Sideways this is 120 * 0.02 = 2.4 units, and for the lift 120 * 0.01 = 1.2.
    Vec2 total = cc.perFrame * frames;
    EXPECT_NEAR(Body(platform)->GetPosition().x, total.x, 1e-3f);
    EXPECT_NEAR(Body(platform)->GetPosition().y, total.y, 1e-3f);
    // The lift has no sideways travel, and the strict comparison with zero would fail for a box
    // that stays put. Sideways the box must cover more than 1.8 of the 2.4 units, which leaves
    // room for slipping while friction brings it up to speed.
    if (total.x != 0) {
        EXPECT_GT(moved.x, 0.75f * total.x) << "friction carries it";
    }
    EXPECT_NEAR(moved.y, total.y, 0.05f) << "it stays on the platform";
}

INSTANTIATE_TEST_SUITE_P(Carry, CarryTest,
                         ::testing::Values(CarryCase{"Sideways", false, {0.02f, 0}},
                                           CarryCase{"SidewaysByParent", true, {0.02f, 0}},
                                           CarryCase{"Lift", false, {0, 0.01f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchingKinematicToDynamicLetsItFallAndVelocityMovesKinematic) {
    GameObject* k = Box("k", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
    Body(k)->SetVelocity({1, 0});
    Run(1);
    // One unit per second for one second; the tolerance equals the distance covered in a single
    // 0.02 s step.
    EXPECT_NEAR(Pos(k).x, 1.0f, 0.02f) << "a kinematic body moves by its velocity";
    EXPECT_EQ(Pos(k).y, 5.0f);
    Body(k)->SetBodyType(RigidbodyType2D::Dynamic);
    Run(0.5f);
    EXPECT_LT(Pos(k).y, 4.0f);
    EXPECT_FLOAT_EQ(Body(k)->GetMass(), 1.0f) << "the set mass survives the type change";
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyAndCarriesItsLoad) {
    GameObject* k = Box("k", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* box = Box("box", {0, 0.76f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    Run(0.5f);
    for (int i = 1; i <= 50; ++i) {
        // The target is an absolute position, not an offset: it advances 0.02 per 0.02 s step and
        // ends at 0.02 * 50 = 1. The sweep has to act on the load like a speed of 1 unit per
        // second, although the body's own velocity stays zero.
        Body(k)->MovePosition({0.02f * i, 0});
        scene.Frame(0.02f);
    }
    EXPECT_NEAR(Pos(k).x, 1.0f, 1e-4f) << "the transform follows the body";
    EXPECT_EQ(Body(k)->GetVelocity(), (Vec2{0, 0})) << "its own velocity is untouched";
    EXPECT_GT(Pos(box).x, 0.7f);
}

TEST_F(PhysicsTest, DynamicBodyMovedByItsTransformJumpsThere) {
    GameObject* box = Box("box", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    // With gravity on, the single step after the jump would shift y by about 0.004, far more than
    // the tolerance used on the position.
    Body(box)->SetGravityScale(0);
    // The body must exist before the transform changes; otherwise the new pose would just be its
    // starting pose and no jump would be tested.
    Run(0.1f);
    box->transform.SetPosition({3, 4, 0});
    box->transform.SetEulerAngles({0, 0, 90});
    scene.Frame(0.02f);
    EXPECT_NEAR(Body(box)->GetPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(Body(box)->GetRotation(), 90.0f, 1e-3f);
}

TEST_F(PhysicsTest, WriteBackKeepsDepthAndOtherTurns) {
    // A lead turned about y (facing left) keeps its facing and depth while physics moves it.
    Box("ground", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* lead = Box("lead", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic);
    lead->transform.SetPosition({0, 2, 3});
    // Half a turn about y points the right axis to -x and leaves up at +y. Writing back a plain
    // rotation about z would lose this, and the right axis would come out as +x.
    lead->transform.SetEulerAngles({0, 180, 0});
    Body(lead)->SetVelocity({-1, 0});
    Run(2);
    EXPECT_EQ(lead->transform.GetPosition().z, 3.0f);
    EXPECT_NEAR(lead->transform.GetRight().x, -1.0f, 1e-4f);
    EXPECT_NEAR(lead->transform.GetUp().y, 1.0f, 1e-4f);
    EXPECT_NEAR(Pos(lead).y, 0.5f, 0.03f);
    // The lead drifts left at 1 unit per second during its drop of 1.5 units, then friction slows
    // it, so the bound asks for just part of that drift.
    EXPECT_LT(Pos(lead).x, -0.3f);
}

TEST(PhysicsWorldLate, ObjectsMadeBeforeTheWorldJoinIt) {
    Scene scene;
    GameObject* box = scene.CreateObject("box");
    box->transform.SetPosition({0, 5, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    // The world is added after the object and its components, so it has to pick up what is already
    // in the scene.
    PhysicsWorld* world = scene.AddService(std::make_unique<PhysicsWorld>());
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60);
    EXPECT_LT(box->transform.GetPosition().y, 4.5f);
    // The rigid body and the collider sit on one object and must share one body.
    EXPECT_EQ(world->GetBodyCount(), 1u);
}

}  // namespace
}  // namespace physics_test

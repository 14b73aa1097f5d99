// Contact and trigger callbacks: order, counts, both sides, and objects changed inside callbacks.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The ball falls onto the ground, rests there for the remainder of the 2 s run and is then moved
// away. The last run is only 12 frames because the ball must not land again: a second landing
// would add another enter and break the count of one.
TEST_F(PhysicsTest, BeginsPersistsAndEndsArriveInOrderOnBothSides) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, std::nullopt);
    GameObject* ball = Ball("ball", {0, 2}, 0.5f, RigidbodyType2D::Dynamic);
    ContactLog* groundLog = Log(ground);
    ContactLog* ballLog = Log(ball);
    Run(2);
    ball->transform.SetPosition({0, 6, 0});  // lift it clear
    Run(0.2f);

    for (ContactLog* log : {ballLog, groundLog}) {
        // ASSERT stops the test here, since front(), back() and entries[1] are read below and need
        // an enter, at least one stay and an exit.
        ASSERT_GE(log->entries.size(), 3u);
        EXPECT_EQ(log->Count("enter"), 1u);
        EXPECT_EQ(log->Count("exit"), 1u);
        EXPECT_EQ(log->entries.front().what, "enter");
        EXPECT_EQ(log->entries.back().what, "exit");
        // A stay on every step between the enter and the exit, none on the enter's own step.
        uint64_t enterStep = log->entries.front().step, exitStep = log->entries.back().step;
        // With an enter on step 40 and an exit on step 121, steps 41 to 120 give 121 - 40 - 1 = 80
        // stays. The values are unsigned, so the exit has to come on a later step than the enter.
        EXPECT_EQ(log->Count("stay"), exitStep - enterStep - 1);
        for (size_t i = 1; i + 1 < log->entries.size(); ++i) {
            EXPECT_EQ(log->entries[i].what, "stay");
            // Entry 0 is the enter, so entry i must fall exactly i steps later. A skipped or
            // doubled stay shifts every later entry and shows up here, even if the total happened
            // to be right.
            EXPECT_EQ(log->entries[i].step, enterStep + i);
            EXPECT_GE(log->entries[i].contacts, 1u);
        }
        EXPECT_EQ(log->entries.back().contacts, 0u) << "an exit has no contact points";
    }
    EXPECT_EQ(ballLog->entries.front().other, "ground");
    EXPECT_EQ(groundLog->entries.front().other, "ball");
    // Normals point from the other collider towards the receiver.
    EXPECT_NEAR(ballLog->entries[1].normal.y, 1.0f, 1e-4f);
    // Entry 1 is the first stay. Both logs describe the same contact, so the sign flips: up for
    // the ball, down for the ground.
    EXPECT_NEAR(groundLog->entries[1].normal.y, -1.0f, 1e-4f);
}

// Reads the tag of the other object inside the exit callback and keeps it in its own string, so
// the test can look at it after that object is gone.
struct TagOnExit : ComponentT<TagOnExit> {
    static constexpr std::string_view kTypeName = "TagOnExit";
    std::string tag;
    void OnCollisionExit2D(const Collision2D& c) override { tag = c.gameObject->GetTag(); }
};

// The ball's lowest point starts at 1.1 - 0.5 = 0.6, just above the plank's top at 0.5, so half a
// second is enough for it to land and be in contact before the plank goes.
TEST_F(PhysicsTest, ExitArrivesWhenTheOtherObjectIsDestroyed) {
    GameObject* plank = Box("plank", {0, 0}, {10, 1}, std::nullopt);
    plank->SetTag("plank");
    GameObject* lead = Ball("lead", {0, 1.1f}, 0.5f, RigidbodyType2D::Dynamic);
    auto* probe = lead->AddComponent<TagOnExit>();
    Run(0.5f);
    scene.Destroy(plank);
    // One frame is all the exit gets: it has to be delivered in the frame that follows the Destroy
    // call.
    scene.Frame(kFrame);
    EXPECT_EQ(probe->tag, "plank") << "the exit reaches the survivor with the other object still readable";
    Run(0.5f);
    // Resting on the plank, the ball's centre would be near y = 1, so a negative value means that
    // it really fell through the place where the plank was.
    EXPECT_LT(Pos(lead).y, 0.0f) << "nothing holds it any more";
}

TEST_F(PhysicsTest, TriggersFireBeginAndEndAndDoNotPush) {
    GameObject* zone = Box("zone", {0, 0}, {4, 1}, std::nullopt);
    zone->GetComponent<BoxCollider2D>()->isTrigger = true;
    GameObject* ball = Ball("ball", {0, 2}, 0.25f, RigidbodyType2D::Dynamic);
    GameObject* free = Ball("free", {10, 2}, 0.25f, RigidbodyType2D::Dynamic);  // same fall, no trigger
    ContactLog* zoneLog = Log(zone);
    ContactLog* ballLog = Log(ball);
    Run(1.5f);
    for (ContactLog* log : {zoneLog, ballLog}) {
        // Exactly two entries: ContactLog has no handler for trigger stays, and the ball passes
        // right through the zone once.
        ASSERT_EQ(log->entries.size(), 2u);
        EXPECT_EQ(log->entries[0].what, "tenter");
        EXPECT_EQ(log->entries[1].what, "texit");
    }
    EXPECT_EQ(zoneLog->entries[0].other, "ball");
    // Compared exactly, not within a tolerance: both balls start at the same height with the same
    // radius, so even a tiny push from the zone would make the heights differ.
    EXPECT_EQ(Pos(ball).y, Pos(free).y) << "the trigger does not push";
}

// ActionName uses these values as array indexes, so the order here and the order of its names must
// match.
enum class Action { DestroySelf, DestroyOther, SpawnBall, DisableOwnCollider };

// Performs the chosen action from inside a contact callback. Enter and stay both lead to React, so
// the action is repeated on later steps for as long as the contact lasts.
class Reactor : public ComponentT<Reactor> {
public:
    static constexpr std::string_view kTypeName = "Reactor";
    Action action = Action::DestroySelf;
    // Must be set before the first contact, because React increments through it without a check.
    int* calls = nullptr;  // outlives the component
    void OnCollisionEnter2D(const Collision2D& c) override { React(c.gameObject); }
    void OnCollisionStay2D(const Collision2D& c) override { React(c.gameObject); }

private:
    void React(GameObject* other) {
        ++*calls;
        Scene* s = GetScene();
        switch (action) {
            case Action::DestroySelf:
                s->Destroy(GetGameObject());
                break;
            case Action::DestroyOther:
                s->Destroy(other);
                break;
            case Action::SpawnBall: {
                // Stays keep arriving, so spawning is capped: calls 1, 2 and 3 each create a ball
                // and later calls only count. The spawned balls carry no Reactor and so create
                // nothing themselves.
                if (*calls > 3) break;
                GameObject* b = s->CreateObject("spawned");
                b->transform.SetPosition({0, 3, 0});
                b->AddComponent<Rigidbody2D>();
                b->AddComponent<CircleCollider2D>()->radius = 0.2f;
                break;
            }
            case Action::DisableOwnCollider:
                // Looked up by the base type, so this works for whichever collider shape the
                // object has.
                GetGameObject()->GetComponent<Collider2D>()->SetEnabled(false);
                break;
        }
    }
};

std::string ActionName(Action a) {
    static const char* const kNames[] = {"DestroySelf", "DestroyOther", "SpawnBall", "DisableOwnCollider"};
    return kNames[static_cast<int>(a)];
}

class CallbackActionTest : public PhysicsTest, public ::testing::WithParamInterface<Action> {};

TEST_P(CallbackActionTest, ChangingTheWorldInsideACallbackIsSafe) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, std::nullopt);
    GameObject* ball = Ball("ball", {0, 1.5f}, 0.5f, RigidbodyType2D::Dynamic);
    ContactLog* groundLog = Log(ground);
    Reactor* r = ball->AddComponent<Reactor>();
    r->action = GetParam();
    int calls = 0;
    r->calls = &calls;
    // Raw pointers can't tell whether their object still exists after a Destroy. The weak handles
    // test false once it is gone.
    Weak<GameObject> wball(ball), wground(ground);
    Run(1.5f);
    switch (GetParam()) {
        case Action::DestroySelf:
            EXPECT_FALSE(wball);
            EXPECT_TRUE(wground);
            EXPECT_EQ(groundLog->Count("enter"), 1u);
            EXPECT_EQ(groundLog->Count("exit"), 1u) << "the partner hears that the contact ended";
            break;
        case Action::DestroyOther:
            EXPECT_FALSE(wground);
            EXPECT_TRUE(wball);
            EXPECT_LT(Pos(ball).y, 0.0f) << "the ground is gone, the ball falls";
            break;
        case Action::SpawnBall:
            // Ground, ball and three spawned balls make 5. The ground has no Rigidbody2D, yet the
            // body count below is also 5, so a collider on its own is backed by a body too.
            EXPECT_EQ(scene.FindAllWithTag("Untagged").size(), 5u);
            EXPECT_EQ(world->GetBodyCount(), 5u);
            break;
        case Action::DisableOwnCollider:
            EXPECT_EQ(groundLog->Count("enter"), 1u);
            EXPECT_EQ(groundLog->Count("exit"), 1u);
            // A ball held by the ground would rest near y = 1 (0.5 for the ground's top plus its
            // radius), so below zero means that the disabled collider no longer carries it.
            EXPECT_LT(Pos(ball).y, 0.0f);
            break;
    }
    // Without this, a run in which the ball never touched anything could pass some of the cases
    // above.
    EXPECT_GE(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, CallbackActionTest,
                         ::testing::Values(Action::DestroySelf, Action::DestroyOther, Action::SpawnBall,
                                           Action::DisableOwnCollider),
                         [](const auto& info) { return ActionName(info.param); });

TEST_F(PhysicsTest, MultiFixtureCollidersReportOncePerPair) {
    // An L of two or more fixtures resting on the ground across both parts: one pair, one enter.
    Box("ground", {0, 0}, {20, 1}, std::nullopt);
    // The L is concave, so it can't be a single convex fixture. Its bottom edge starts at y = 0.6,
    // 0.1 above the ground, and runs from x = 0 to 4.
    GameObject* l =
        Polygon("L", {0, 0.6f}, {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}, RigidbodyType2D::Dynamic);
    ContactLog* log = Log(l);
    Run(1);
    // Checks the premise of the test: with a single fixture, one enter per pair would prove
    // nothing.
    EXPECT_GE(l->GetComponent<PolygonCollider2D>()->GetFixtureCount(), 2u);
    EXPECT_EQ(log->Count("enter"), 1u);
    EXPECT_EQ(log->Count("exit"), 0u);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_GE(log->entries.back().contacts, 2u) << "points of every touching fixture pair";
}

}  // namespace
}  // namespace physics_test

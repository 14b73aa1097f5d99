// The lead: waiting, delayed start, plank pushes, the end point and the fail timer.
#include "LevelFixture.h"
#include "core/GameRoot.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Toggle.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"

namespace {

// Control and Body look the lead up on each call instead of keeping a pointer, because a level
// reset destroys the lead and a stored pointer would then dangle.
class LeadTest : public LevelFixture {
protected:
    LeadControl* Control() const { return Lead()->GetComponent<LeadControl>(); }
    engine::Rigidbody2D* Body() const { return Lead()->GetComponent<engine::Rigidbody2D>(); }
    // What the first slice does to the lead.
    void FirstSlice() {
        Control()->StartMove(LevelManager::GetInstance()->GetLeadInterval());
        Control()->StartFailTimer();
    }
};

// isStartMove turns true at once, while the body stays kinematic until the level's delay has run
// out; the end of that state marks the real start. At 60 frames a second, level 5 should take
// about 30 frames, with a tolerance of one and a half.
TEST_F(LeadTest, StartDelayFollowsTheLevel) {
    struct Case {
        int level;
        double seconds;
    };
    for (Case c : {Case{11, 0.0}, Case{5, 0.5}, Case{16, 1.0}}) {
        Start();
        PlayLevel(c.level);
        Frames(2);
        EXPECT_TRUE(Body()->IsKinematic());
        int64_t sliced = Frame();
        FirstSlice();
        EXPECT_TRUE(Control()->isStartMove);
        // 120 frames are two seconds, twice the longest delay in the table.
        ASSERT_TRUE(RunUntil([&] { return !Body()->IsKinematic(); }, 120)) << c.level;
        // The delay runs on the frame clock: one frame of latency at most.
        EXPECT_NEAR((Frame() - sliced) / 60.0, c.seconds, 1.5 / 60) << c.level;
    }
}

TEST_F(LeadTest, WaitsUntilTheFirstSliceThenWalksToTheEndAndWins) {
    Start();
    PlayLevel(1);
    engine::Vec3 start = Lead()->transform.GetPosition();
    Frames(60);
    EXPECT_NEAR(Lead()->transform.GetPosition().x, start.x, 1e-3) << "no walking before the first slice";
    FirstSlice();
    // The limit equals the eight seconds of the fail timer, so the walk has to finish within the
    // time a player would get.
    ASSERT_TRUE(RunUntil([&] { return Count("SET_GAME_SUCCEED") > 0; }, 8 * 60))
        << "lead at x " << Lead()->transform.GetPosition().x;
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_TRUE(Body()->IsKinematic());
    EXPECT_FALSE(Control()->isStartMove);
    EXPECT_TRUE(LevelManager::GetInstance()
                    ->GetNowLevelObj()
                    ->Find("end")
                    ->GetComponent<engine::Toggle>()
                    ->GetIsOn());
    // Nine seconds run past the eight-second timer, so one left pending by the win would show up
    // here.
    Frames(9 * 60);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 0u) << "a win stops the fail timer";
}

TEST_F(LeadTest, FailTimerFiresOnceEightSecondsAfterTheFirstSliceAndDiesWithTheLead) {
    // The end point out of reach: the lead can't win.
    WriteTemplates(
        R"({"name":"level","children":[{"name":"tipLine","active":false},{"name":"scissor","active":false},
        {"name":"leadPoint","position":[-400,-90]},{"name":"plankPoint","position":[0,300]},
        {"name":"ground","position":[0,-120],"components":[{"type":"BoxCollider2D","size":[1000,40]}]}]})");
    Start();
    PlayLevel(2);
    int64_t sliced = Frame();
    FirstSlice();
    EXPECT_TRUE(Control()->IsFailTimerRunning());
    // Running two seconds beyond the deadline lets the count also catch a timer that fires again.
    Frames(10 * 60);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 1u);
    EXPECT_NEAR((FrameOf("SET_GAME_FAIL") - sliced) / 60.0, 8.0, 2.0 / 60);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying()) << "the timer leaves the playing flag alone";

    // A reset destroys the lead with its pending timer and start delay.
    events.clear();
    // This arms a new timer and start delay on the current lead just before the reset. Ten seconds
    // later both would have run out, so no failure and a kinematic body show that neither carried
    // over to the new lead.
    FirstSlice();
    LevelManager::GetInstance()->ResetLevel();
    Frames(10 * 60);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 0u);
    EXPECT_TRUE(Body()->IsKinematic()) << "the new lead waits for its own first slice";
}

TEST_F(LeadTest, StoppedDuringTheDelayStaysStopped) {
    Start();
    PlayLevel(16);
    FirstSlice();
    // Level 16 waits one second, so the stop at frame 10 falls inside the delay. The 120 frames
    // that follow pass the moment when the start would have come.
    Frames(10);
    Control()->StoptMove();  // the home button
    Frames(120);
    EXPECT_TRUE(Body()->IsKinematic());
}

TEST_F(LeadTest, LeadThatArrivesAfterAFailureStillWins) {
    Start();
    PlayLevel(1);
    FirstSlice();
    ASSERT_TRUE(RunUntil([&] { return !Body()->IsKinematic(); }, 60));
    // The flag is cleared only once the lead is moving, so this checks that reaching the end still
    // reports success while the game no longer counts as playing.
    GameRoot::GetInstance()->SetIsPlaying(false);  // as the spent budget does
    ASSERT_TRUE(RunUntil([&] { return Count("SET_GAME_SUCCEED") > 0; }, 8 * 60));
}

TEST_F(LeadTest, EveryTouchingPlankPushesOncePerStep) {
    // The lead alone in the air, so only the pushes under test move it.
    WriteTemplates(
        R"({"name":"level","children":[{"name":"tipLine","active":false},{"name":"scissor","active":false},
        {"name":"leadPoint","position":[0,500]},{"name":"plankPoint","position":[0,-900]}]})");
    Start();
    PlayLevel(1);
    FirstSlice();
    ASSERT_TRUE(RunUntil([&] { return !Body()->IsKinematic(); }, 60));
    Frames(3);  // the start push waits for the next physics step; let it pass
    Body()->SetGravityScale(0);
    // Returns the x speed gained in one physics step from one contact per tag. Speed is zeroed
    // first so that earlier pushes don't add up, the callbacks are called by hand in place of real
    // contacts, and the objects are destroyed only after the step.
    auto push = [&](std::vector<std::string> tags) {
        Body()->SetVelocity({0, 0});
        std::vector<engine::GameObject*> others;
        for (auto& t : tags) {
            engine::GameObject* o = scene->CreateObject("other");
            o->SetTag(t);
            others.push_back(o);
        }
        for (auto* o : others) {
            engine::Collision2D c;
            c.gameObject = o;
            Control()->OnCollisionStay2D(c);
        }
        scene->GetService<engine::PhysicsWorld>()->Step(*scene);
        for (auto* o : others) scene->Destroy(o);
        return Body()->GetVelocity().x;
    };
    float one = push({"plank"});
    EXPECT_GT(one, 0);
    // Speed gained is force times step time over mass: 10 * 0.02 / mass, which would be 0.2 for a
    // mass of 1.
    EXPECT_NEAR(one, 10 * 0.02f / Body()->GetMass(), 1e-3);
    EXPECT_NEAR(push({"plank", "plank (1)"}), 2 * one, 1e-3) << "two touching pieces push twice";
    EXPECT_NEAR(push({"myplank"}), one, 1e-3) << "a tag containing plank counts";
    // The capital P must not match, so the tag test is case-sensitive; the lead's and end point's
    // tags give no push either.
    EXPECT_NEAR(push({"Plank", "lead", "endPoint"}), 0, 1e-4);
}

TEST_F(LeadTest, LeavingAPlankClearsTheVerticalSpeed) {
    Start();
    PlayLevel(1);
    FirstSlice();
    ASSERT_TRUE(RunUntil([&] { return !Body()->IsKinematic(); }, 60));
    // The starting values differ from the expected ones, so each check proves something: y must
    // drop from 2 to 0 and the gravity scale return from 0.3 to 1, while x keeps its 1.5. No
    // physics step runs in between, so only the callback can change them.
    Body()->SetGravityScale(0.3f);
    Body()->SetVelocity({1.5f, 2.0f});
    engine::GameObject* piece = scene->CreateObject("piece");
    piece->SetTag("plank");
    engine::Collision2D c;
    c.gameObject = piece;
    Control()->OnCollisionExit2D(c);
    EXPECT_FLOAT_EQ(Body()->GetVelocity().x, 1.5f);
    EXPECT_FLOAT_EQ(Body()->GetVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(Body()->GetGravityScale(), 1.0f);
}

}  // namespace

// The two special planks: the falling lift and the moving platform.
#include "LevelFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/specialPlank11Control.h"
#include "level/specialPlank16Control.h"
#include "slicing/Cleavix.h"

namespace {

// Drives the falling lift and the moving platform by calling their collision and trigger handlers
// directly, so no result waits for the physics to find a contact. Tagged builds the objects that
// touch, With wraps one as the collision a handler receives, and the tests then read the control's
// public flags, the parent links and the positions. Each test calls Start before it creates
// objects. Frames is called where movement or the removal of an object needs time to pass.
class SpecialPlankTest : public LevelFixture {
protected:
    // Builds an object that can touch a plank control. Its gravity scale is 0, so running frames
    // does not pull it down and blur the heights and velocities under test.
    engine::GameObject* Tagged(const std::string& name, const std::string& tag, bool body = true) {
        engine::GameObject* o = scene->CreateObject(name);
        o->SetTag(tag);
        if (body) {
            auto* rb = o->AddComponent<engine::Rigidbody2D>();
            rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
            rb->SetGravityScale(0);
        }
        o->AddComponent<engine::BoxCollider2D>();
        return o;
    }
    // Fills in just the other object and its collider. The lookup by the base type Collider2D
    // finds the box that Tagged added.
    static engine::Collision2D With(engine::GameObject* o) {
        engine::Collision2D c;
        c.gameObject = o;
        c.collider = o->GetComponent<engine::Collider2D>();
        return c;
    }
};

TEST_F(SpecialPlankTest, LiftFallsWhenHitAndPushesTheLeadOnce) {
    Start();
    engine::GameObject* liftObj = scene->CreateObject("special11");
    liftObj->transform.SetPosition({0, -5, 0});
    auto* body = liftObj->AddComponent<engine::Rigidbody2D>();
    // The lift has to start kinematic, because the change to Dynamic is what the test reads as the
    // start of the fall.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    liftObj->AddComponent<engine::BoxCollider2D>();
    auto* lift = liftObj->AddComponent<specialPlank11Control>();
    engine::GameObject* lead = Tagged("lead", "lead");
    engine::GameObject* level = scene->CreateObject("level");
    // The lead needs a parent of its own, since its final height is checked as a local y.
    lead->SetParent(level, false);

    lift->OnCollisionStay2D(With(lead));
    EXPECT_FALSE(lift->isLeadTouch) << "no push before a plank has hit it";

    // The tag "planks" contains "plank", so a prefix or substring match in the handler would fail
    // here.
    lift->OnCollisionEnter2D(With(Tagged("not quite", "planks")));
    EXPECT_TRUE(body->IsKinematic()) << "only the tag plank itself sets it off";
    lift->OnCollisionEnter2D(With(Tagged("piece", "plank")));
    EXPECT_EQ(body->GetBodyType(), engine::RigidbodyType2D::Dynamic);

    // Five calls in a row stand for a contact that lasts several steps, as a real one would.
    for (int i = 0; i < 5; ++i) lift->OnCollisionStay2D(With(lead));
    EXPECT_TRUE(lift->isLeadTouch);
    Frames(40);
    EXPECT_NEAR(lead->transform.GetLocalPosition().y, 40, 0.5) << "lifted to local y 40";
    EXPECT_GT(lead->GetComponent<engine::Rigidbody2D>()->GetVelocity().x, 0)
        << "pushed once along its facing";
}

TEST_F(SpecialPlankTest, PlatformCarriesPlanksAndHandsAllBackAtTheEnd) {
    Start();
    engine::GameObject* platObj = scene->CreateObject("special16");
    auto* rb = platObj->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    platObj->AddComponent<engine::BoxCollider2D>();
    auto* plat = platObj->AddComponent<specialPlank16Control>();
    // The pieces start under this object and must return to it, so it has to exist once Start has
    // run.
    engine::GameObject* planks = scene->Find("plankParent");
    engine::GameObject* end = scene->CreateObject("endSpecial");
    auto* endCollider = end->AddComponent<engine::BoxCollider2D>();

    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* p = Tagged("plank (" + std::to_string(i + 1) + ")", "plank");
        p->SetParent(planks, true);
        pieces.push_back(p);
        plat->OnCollisionEnter2D(With(p));
    }
    // Neither the lead nor the tag "plankish" may be captured: five objects touch the platform and
    // three become its children.
    plat->OnCollisionEnter2D(With(Tagged("lead", "lead")));
    plat->OnCollisionEnter2D(With(Tagged("other", "plankish")));
    EXPECT_EQ(platObj->GetChildCount(), 3u) << "only objects tagged exactly plank ride along";

    // No frame runs between this call and the checks below, so the release has to be complete when
    // the handler returns.
    plat->OnTriggerEnter2D(endCollider);
    EXPECT_TRUE(plat->isEnterEnd);
    EXPECT_EQ(platObj->GetChildCount(), 0u) << "every carried piece is handed back";
    for (auto* p : pieces) EXPECT_EQ(p->GetParent(), planks);

    // This piece is created without a parent, so the next check can only ask that the platform did
    // not take it.
    engine::GameObject* late = Tagged("late", "plank");
    plat->OnCollisionEnter2D(With(late));
    EXPECT_NE(late->GetParent(), platObj) << "no capture while releasing";
    // Leaving the end clears the flag, and the same piece that was refused a moment ago is then
    // accepted.
    plat->OnTriggerExit2D(endCollider);
    EXPECT_FALSE(plat->isEnterEnd);
    plat->OnCollisionEnter2D(With(late));
    EXPECT_EQ(late->GetParent(), platObj) << "capture resumes once it has left the end";
}

// Covers objects that come to ride by a cut: the test reports a collision for the board alone and
// none for its pieces.
TEST_F(SpecialPlankTest, PiecesCutWhileRidingAreHandedBackToo) {
    Start();
    engine::GameObject* platObj = scene->CreateObject("special16");
    platObj->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    platObj->AddComponent<engine::BoxCollider2D>();
    auto* plat = platObj->AddComponent<specialPlank16Control>();
    engine::GameObject* planks = scene->Find("plankParent");
    auto* endCollider = scene->CreateObject("endSpecial")->AddComponent<engine::BoxCollider2D>();
    engine::GameObject* board = Tagged("board", "plank");
    // The board is 2 wide and 0.2 high, so the vertical cut at x 0 from y 1 to y -1 crosses it
    // completely and leaves two pieces.
    board->GetComponent<engine::BoxCollider2D>()->size = {2, 0.2f};
    board->SetParent(planks, true);
    auto* cleavix = board->AddComponent<Cleavix>();
    cleavix->textureType = Cleavix::TextureType::None;
    plat->OnCollisionEnter2D(With(board));
    ASSERT_EQ(board->GetParent(), platObj);

    Slice2D cut = cleavix->LinearSlice(Pair2f(MakePoint(0, 1), MakePoint(0, -1)));
    ASSERT_EQ(cut.pieceObjects.size(), 2u);
    Frames(1);  // the board itself goes
    // The count is 2 and not 3, so the board must have left the carried set in the frame above.
    EXPECT_EQ(plat->GetCarriedCount(), 2u) << "the pieces ride where the board rode";
    plat->OnTriggerEnter2D(endCollider);
    EXPECT_TRUE(plat->isEnterEnd);
    for (engine::GameObject* p : cut.pieceObjects) EXPECT_EQ(p->GetParent(), planks) << p->GetName();
    EXPECT_EQ(platObj->GetChildCount(), 0u);
}

TEST_F(SpecialPlankTest, PlatformSlidesBackAndForthForever) {
    Start();
    engine::GameObject* platObj = scene->CreateObject("special16");
    platObj->transform.SetLocalPosition({-210, 0, 0});
    platObj->AddComponent<specialPlank16Control>();
    float maxX = -1e9f, minX = 1e9f;
    // 540 frames are nine seconds at 60 a second, long enough for a trip to x 210 and back.
    for (int i = 0; i < 60 * 9; ++i) {
        Frames(1);
        maxX = std::max(maxX, platObj->transform.GetLocalPosition().x);
        // The minimum is taken only from the 242nd frame on. The platform starts at -210, so
        // counting from the first frame would pass even if it never came back.
        if (i > 240) minX = std::min(minX, platObj->transform.GetLocalPosition().x);
    }
    EXPECT_NEAR(maxX, 210, 1);
    EXPECT_NEAR(minX, -210, 6) << "comes back to where it started";
}

}  // namespace

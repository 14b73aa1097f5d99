// Anchors, joint keepers and ropes on sliced planks.
#include "SliceHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "slicing/CleavixAnchor.h"
#include "slicing/CleavixJoint.h"
#include "slicing/JointRenderer2D.h"
#include "slicing/Rope2D.h"

namespace slicing_test {
namespace {

// Cuts planks that carry an anchor region or a joint keeper, and spans ropes between two bodies,
// checking which pieces stay, fall or keep a joint. Each test builds its objects from JSON, runs a
// frame so that they start, and then sends a swipe. A cut replaces the plank by new objects, so
// pieces are looked up again through Planks() after each stroke. Later frames let physics show
// which pieces are really held.
class AnchorScene : public SliceScene {
protected:
    // An anchor region: a 1 x 2 box at x, and a plank of textureType None without a body held by it.
    GameObject* AnchoredPlank(float anchorX, const char* type) {
        // The pin is a trigger, so it marks a region without pushing the pieces by contact.
        Build(R"({"name":"Pin", "position":[)" + std::to_string(anchorX) +
              R"(,0], "components":[{"type":"BoxCollider2D","size":[1,2],"isTrigger":true}]})");
        // The board spans x from -3 to 3 and refers to the pin by name. It has no Rigidbody2D, so
        // a body found on a piece later must have come from the slicing.
        return Build(R"({"name":"Board", "tag":"plank", "components":[{"type":"BoxCollider2D","size":[6,0.5]},
            {"type":"Cleavix","textureType":"None"}, {"type":"CleavixAnchor","anchorCollider":"Pin","anchorType":")" +
                     std::string(type) + R"("}]})");
    }
};

TEST_F(AnchorScene, CancelSliceRefusesCutsThatFreeNothing) {
    AnchoredPlank(0, "CancelSlice");
    Frame();
    LogCapture log;
    // The pin covers x from -0.5 to 0.5, so a cut at 0.2 leaves part of it under both pieces.
    Swipe({0.2f, 2}, {0.2f, -2});  // both pieces touch the pin
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board"}));
    EXPECT_TRUE(log.Contains("sliceEvent(slice) == false"));
    EXPECT_TRUE(hooks->calls.empty()) << "no slice used";

    // The right piece now starts at x = 2, beyond the pin's edge at 0.5, so this cut does free
    // something.
    Swipe({2, 2}, {2, -2});  // frees the right end
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board (1)", "Board (2)"}));
    // The budget starts at 3, so 2 means that the refused stroke was not charged and this one was.
    EXPECT_EQ(hooks->slices, 2);
}

TEST_F(AnchorScene, AttachRigidbodyLetsOnlyTheFreedPiecesFall) {
    AnchoredPlank(-2, "AttachRigidbody");
    Frame();
    Swipe({0, 2}, {0, -2});
    ASSERT_EQ(Planks().size(), 2u);
    for (GameObject* p : Planks()) {
        // The outline has to be in world space to be tested against the pin's centre, since the
        // freed piece may already have moved.
        const bool onPin =
            ColliderPolygons::ToWorldSpace(*ColliderPolygons::CreateFromCollider(*p), p->transform)
                ->PointInPoly(Vec2{-2, 0});
        auto* body = p->GetComponent<Rigidbody2D>();
        if (onPin) {
            EXPECT_EQ(body, nullptr) << "the piece on the pin stays fixed";
        } else {
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->GetBodyType(), RigidbodyType2D::Dynamic);
        }
    }
    // The copied anchor goes on working on the pieces: the fixed piece's free end falls too.
    Swipe({-1, 2}, {-1, -2});
    // The fixed piece spans -3 to 0. The cut at -1 leaves -3 to -1 on the pin (-2.5 to -1.5) and
    // frees -1 to 0, while the piece right of 0 is not reached.
    ASSERT_EQ(Planks().size(), 3u);
    int withBody = 0;
    for (GameObject* p : Planks()) withBody += p->GetComponent<Rigidbody2D>() != nullptr;
    // One body comes from the first cut and one from the second; the piece on the pin has none.
    EXPECT_EQ(withBody, 2);
    Frame(30);
    for (GameObject* p : Planks())
        if (p->GetComponent<Rigidbody2D>()) {
            EXPECT_LT(p->transform.GetPosition().y, -0.2f) << p->GetName();
        }
}

TEST_F(AnchorScene, AnAnchorWithoutRegionHasNoEffect) {
    GameObject* board =
        Build(R"({"name":"Board", "tag":"plank", "components":[{"type":"BoxCollider2D","size":[6,0.5]},
        {"type":"Cleavix","textureType":"None"}, {"type":"CleavixAnchor","anchorType":"CancelSlice"}]})");
    Frame();
    // No region was named, so the reference is empty and CancelSlice does not stop a cut that
    // would pass through the board's middle.
    EXPECT_FALSE(board->GetComponent<CleavixAnchor>()->anchorCollider);
    Swipe({0, 2}, {0, -2});
    EXPECT_EQ(Planks().size(), 2u);
}

TEST_F(SliceScene, AJointOfTheSlicedPlankStaysOnThePieceHoldingItsAnchor) {
    Build(R"({"name":"Hook", "position":[2,0], "components":[{"type":"Rigidbody2D","bodyType":"Static"}]})");
    // The hinge's anchor and the hook are both at (2, 0), so the joint starts without strain.
    Build(
        R"({"name":"Board", "tag":"plank", "components":[{"type":"Rigidbody2D"}, {"type":"BoxCollider2D","size":[6,0.5]},
        {"type":"Cleavix","textureType":"None"}, {"type":"CleavixJoint"},
        {"type":"HingeJoint2D","anchor":[2,0],"connectedBody":"Hook"}]})");
    Frame();
    Swipe({0, 2}, {0, -2});
    ASSERT_EQ(Planks().size(), 2u);
    int kept = 0;
    for (GameObject* p : Planks()) {
        auto* joint = p->GetComponent<HingeJoint2D>();
        // Joint anchors are local to their object, so the outline is tested in local space and the
        // answer holds however far the piece has moved.
        const bool holdsAnchor = ColliderPolygons::CreateFromCollider(*p)->PointInPoly(Vec2{2, 0});
        EXPECT_EQ(joint != nullptr, holdsAnchor) << p->GetName();
        kept += joint != nullptr;
    }
    // The comparison above also passes for a piece with neither joint nor anchor, so this count
    // proves that the joint survived, and only once.
    EXPECT_EQ(kept, 1);
    Frame(60);
    // The held piece hangs on the hook; the other one fell.
    for (GameObject* p : Planks()) {
        if (p->GetComponent<HingeJoint2D>()) {
            // The held piece can swing, so its joint's anchor is measured instead of its position.
            EXPECT_LT(Vec2::Distance(p->GetComponent<HingeJoint2D>()->GetWorldAnchor(), {2, 0}), 0.05f);
        } else {
            EXPECT_LT(p->transform.GetPosition().y, -1.0f);
        }
    }
}

TEST_F(SliceScene, AnotherObjectsJointMovesToThePieceWithThePivot) {
    Build(R"({"name":"Board", "tag":"plank", "position":[0,0], "components":[{"type":"Rigidbody2D"},
        {"type":"BoxCollider2D","size":[6,0.5],"offset":[1,0]}, {"type":"Cleavix","textureType":"None"}, {"type":"CleavixJoint"}]})");
    // Here the hinge belongs to the holder and only points at the board, so the cut has to
    // redirect a joint that the plank does not own.
    GameObject* holder =
        Build(R"({"name":"Holder", "position":[0,3], "components":[{"type":"Rigidbody2D","bodyType":"Static"},
        {"type":"HingeJoint2D","connectedBody":"Board"}]})");
    Frame();
    auto* joint = holder->GetComponent<HingeJoint2D>();
    ASSERT_NE(joint->GetConnectedBody(), nullptr);
    // With its offset the box spans -2 to 4, so the left piece runs from -2 to 1.5.
    Swipe({1.5f, 2}, {1.5f, -2});  // the pivot (0, 0) is in the left piece
    ASSERT_EQ(Planks().size(), 2u);
    ASSERT_NE(joint->GetConnectedBody(), nullptr);
    GameObject* held = joint->GetConnectedBody()->GetGameObject();
    EXPECT_TRUE(ColliderPolygons::CreateFromCollider(*held)->PointInPoly(Vec2{0, 0})) << held->GetName();
    // A joint still tied to the replaced plank would pass the outline test, so the name is checked
    // too.
    EXPECT_NE(held->GetName(), "Board");
}

TEST_F(SliceScene, RopeOfBodiesOnePointEightApartHasThreeNodesAndFourJoints) {
    Build(R"({"name":"A", "position":[1,2], "components":[{"type":"Rigidbody2D","bodyType":"Static"}]})");
    Build(R"({"name":"B", "position":[1,0.2], "components":[{"type":"Rigidbody2D","bodyType":"Static"}]})");
    GameObject* ropeObject =
        Build(R"({"name":"Rope", "components":[{"type":"Rope2D","anchorBody":"A","connectedBody":"B",
        "color":[0.5,0.3,0.1,1]}]})");
    Frame();
    const auto& nodes = ropeObject->GetComponent<Rope2D>()->GetNodes();
    ASSERT_EQ(nodes.size(), 3u);
    // Starts at A and moves along the chain, so each node's first hinge is compared with the link
    // before it.
    GameObject* prev = scene.Find("A");
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->GetName(), "Rope " + std::to_string(i + 1));
        EXPECT_EQ(nodes[i]->GetParent(), ropeObject);
        // The nodes stand at y = 2.0, 1.5 and 1.0: the first lies on A and the last is 0.8 above
        // B.
        EXPECT_NEAR(nodes[i]->transform.GetPosition().y, 2.0f - 0.5f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(nodes[i]->transform.GetPosition().x, 1.0f, 1e-4f);
        auto hinges = nodes[i]->GetComponents<HingeJoint2D>();
        // The last node has a second hinge, which ties the rope to B.
        ASSERT_EQ(hinges.size(), i + 1 == nodes.size() ? 2u : 1u);
        EXPECT_EQ(hinges[0]->GetConnectedBody(), prev->GetComponent<Rigidbody2D>());
        EXPECT_EQ(nodes[i]->GetComponent<JointRenderer2D>()->color.g, 0.3f);
        prev = nodes[i];
    }
    EXPECT_EQ(nodes.back()->GetComponents<HingeJoint2D>()[1]->GetConnectedBody(),
              scene.Find("B")->GetComponent<Rigidbody2D>());
    // 1 + 1 + 2 hinges, with no extra joint anywhere in the scene.
    EXPECT_EQ(AnchoredJoint2D::FindAll(scene).size(), 4u);

    // Each node draws its first joint as one smooth quad.
    EXPECT_EQ(renderer->GetTriangleCount(), 6u);
}

TEST_F(SliceScene, RopeOfCloseBodiesMakesNothing) {
    Build(R"({"name":"A", "components":[{"type":"Rigidbody2D","bodyType":"Static"}]})");
    Build(R"({"name":"B", "position":[0.5,0], "components":[{"type":"Rigidbody2D","bodyType":"Static"}]})");
    GameObject* ropeObject =
        Build(R"({"name":"Rope", "components":[{"type":"Rope2D","anchorBody":"A","connectedBody":"B"}]})");
    Frame();
    // At a distance of 0.5 no node is made, and the bodies are not joined directly either.
    EXPECT_TRUE(ropeObject->GetComponent<Rope2D>()->GetNodes().empty());
    EXPECT_TRUE(AnchoredJoint2D::FindAll(scene).empty());
}

}  // namespace
}  // namespace slicing_test

// The controller's other modes under scripted pointer input: point cuts, explosions, shape cuts and the
// two ways of creating new sliceable objects.
#include "SliceHarness.h"
#include "engine/render/MeshRenderer.h"
#include "slicing/ColliderLineRenderer2D.h"

namespace slicing_test {
namespace {

// Runs the controller in its point, explode, polygon and create modes and checks the objects that
// come out. Each test sets the mode before sending input, because the same press cuts, shatters,
// punches or creates depending on it. Results are read from the scene after the frames that handle
// the press and release. The last test covers which settings a controller has when its template
// gives few or none.
class ModeScene : public SliceScene {
protected:
    // Press and release fall in separate frames, so the controller handles the press while the
    // pointer is still down.
    void Tap(Vec2 at) {
        Pointer(InputEvent::Type::Down, at);
        Frame();
        Pointer(InputEvent::Type::Up, at);
        Frame();
    }
};

TEST_F(ModeScene, PointModeCutsThroughThePressedPointAtTheChosenAngle) {
    controller->sliceType = CleavixController::SliceType::Point;
    controller->sliceRotation = CleavixController::SliceRotation::Vertical;
    Plank("Board", {0, 0});
    Frame();
    Tap({1, 0});
    ASSERT_EQ(Planks().size(), 2u);
    float smaller = 1e9f;
    for (GameObject* p : Planks()) smaller = std::min(smaller, Area(p));
    // The plank reaches x = 2.56, so the part right of the cut is 1.56 wide and 0.64 high, about
    // 0.998.
    EXPECT_NEAR(smaller, (2.56f - 1.0f) * 0.64f, 1e-3f) << "a vertical cut at x = 1";
    // A point cut is not charged to the slice budget.
    EXPECT_EQ(hooks->Count("SubSliceCount"), 0u);
    Tap({4, 3});  // outside every plank
    EXPECT_EQ(Planks().size(), 2u);
}

TEST_F(ModeScene, ExplodeModeBreaksThePressedPlankIntoManyPieces) {
    controller->sliceType = CleavixController::SliceType::Explode;
    Plank("Board", {0, 0});
    Plank("Other", {0, 3});
    Frame();
    Tap({0.3f, 0.1f});
    size_t fromBoard = 0;
    float area = 0;
    // Finding the name at position 0 means that it starts with the plank's name and a piece
    // suffix. The comma puts both the count and the sum under the one condition.
    for (GameObject* p : Planks())
        if (p->GetName().rfind("Board (", 0) == 0) ++fromBoard, area += Area(p);
    EXPECT_GE(fromBoard, 4u);
    // The pieces together still make up the whole plank; the tolerance is wider because many small
    // areas are added.
    EXPECT_NEAR(area, 5.12f * 0.64f, 1e-2f);
    EXPECT_NE(scene.Find("Other"), nullptr) << "only the pressed plank explodes";
}

TEST_F(ModeScene, PolygonModePunchesTheShapeOutOfThePlank) {
    controller->sliceType = CleavixController::SliceType::Polygon;
    controller->polygonType = Polygon::PolygonType::Rectangle;
    controller->polygonSize = 0.2f;
    Build(R"({"name":"Plate", "tag":"plank", "components":[{"type":"BoxCollider2D","size":[4,2]},
        {"type":"Cleavix","textureType":"None"}]})");
    Frame();
    Tap({0, 0});
    // Only the plate with its hole is left; the punched-out part does not become a plank.
    ASSERT_EQ(Planks().size(), 1u);
    GameObject* piece = Planks()[0];
    EXPECT_EQ(piece->GetName(), "Plate (1)");
    EXPECT_EQ(piece->GetComponent<PolygonCollider2D>()->GetPathCount(), 2u);
    // A size of 0.2 reaches 0.2 to each side of the centre, so the hole is 0.4 * 0.4 = 0.16 out of
    // 4 * 2 = 8.
    EXPECT_NEAR(Area(piece), 8.0f - 0.16f, 1e-3f);
    EXPECT_TRUE(controller->IsMouseDown()) << "the shape follows the pointer";
}

TEST_F(ModeScene, CreateModeMakesASliceableObjectFromADrawnOutline) {
    controller->sliceType = CleavixController::SliceType::Create;
    Pointer(InputEvent::Type::Down, {0, 0});
    Frame();
    // Three sides of a 3 x 3 square are drawn; the side back to the start is not.
    for (Vec2 p : {Vec2{3, 0}, Vec2{3, 3}, Vec2{0, 3}}) {
        Pointer(InputEvent::Type::Move, p);
        Frame();
    }
    Pointer(InputEvent::Type::Up, {0, 3});
    Frame();
    GameObject* made = scene.Find("Polygon");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), controller->GetGameObject());
    // The full 9 shows that the open outline was closed between its last and first points.
    EXPECT_NEAR(Area(made), 9.0f, 1e-3f);
    EXPECT_NE(made->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_NE(made->GetComponent<ColliderLineRenderer2D>(), nullptr);
    EXPECT_EQ(made->GetComponent<Cleavix>()->textureType, Cleavix::TextureType::Mesh);
    // The mesh is built a frame after the object is made.
    Frame();
    EXPECT_GE(made->GetComponent<MeshFilter>()->GetMesh()->GetTriangleCount(), 2u);

    // It is sliceable like any plank.
    controller->sliceType = CleavixController::SliceType::Linear;
    // The object has a body and may have moved, so the stroke is placed from its present position,
    // offset by half the outline's width of 3.
    Vec3 at = made->transform.GetPosition();
    Swipe({at.x + 1.5f, at.y + 5}, {at.x + 1.5f, at.y - 5});
    EXPECT_NE(scene.Find("Polygon (1)"), nullptr);
}

TEST_F(ModeScene, CreateModeWithAPresetShapeMakesItOnPress) {
    controller->sliceType = CleavixController::SliceType::Create;
    controller->createType = CleavixController::CreateType::PolygonType;
    controller->polygonType = Polygon::PolygonType::Hexagon;
    // No release is sent: the preset shape has to appear on the press alone.
    Pointer(InputEvent::Type::Down, {2, 2});
    Frame();
    GameObject* made = scene.Find("Polygon");
    ASSERT_NE(made, nullptr);
    PolygonRef world =
        ColliderPolygons::ToWorldSpace(*ColliderPolygons::CreateFromCollider(*made), made->transform);
    EXPECT_EQ(world->Points().size(), 6u);
    // The shape is placed around the pressed point, not at the scene's origin.
    EXPECT_TRUE(world->PointInPoly(Vec2{2, 2}));
}

TEST_F(ModeScene, TheDeclaredModeIsComplexAndTemplatesChooseLinear) {
    GameObject* plain = Build(R"({"name":"a", "components":[{"type":"CleavixController"}]})");
    EXPECT_EQ(plain->GetComponent<CleavixController>()->sliceType, CleavixController::SliceType::Complex);
    GameObject* game = Build(R"({"name":"b", "components":[{"type":"CleavixController","sliceType":"Linear",
        "sliceLayer":2, "slicerColor":3}]})");
    auto* c = game->GetComponent<CleavixController>();
    EXPECT_EQ(c->sliceType, CleavixController::SliceType::Linear);
    // The template's layer number counts from 1, so 2 turns on index 1.
    EXPECT_TRUE(c->sliceLayer.GetLayerState(1));
    EXPECT_EQ(c->slicerColor, Color::Red());
    // The fixture's controller and the first one built here still exist, so this shows that a
    // later one takes over the lookup.
    EXPECT_EQ(CleavixController::Of(&scene), c) << "the last one made is the scene's";
}

}  // namespace
}  // namespace slicing_test

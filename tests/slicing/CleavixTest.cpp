// Sliceable objects under scripted swipes: pieces, names, physics state, colliders, meshes, the game hooks
// and the slice budget, limits, vetoes, and the split of a collider of several outlines.
#include <algorithm>
#include <cmath>

#include "SliceHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "slicing/SpriteMesh2D.h"

namespace slicing_test {
namespace {

// Sends scripted strokes at planks and checks the pieces that replace them, the state they take
// over and what the game side is told. A test builds its planks, runs a frame so that they start,
// and then swipes. The controller turns the pointer input into a stroke and the planks it crosses
// are replaced by new objects, so pointers to a cut plank must not be used afterwards. The hooks
// object records the calls made to the game and holds the slice budget, which starts at 3. Meshes
// of new pieces are ready only after one more frame.
const float kPlankArea = 5.12f * 0.64f;

TEST_F(SliceScene, StraightSwipeReplacesAKinematicSpritePlankByTwoDynamicPieces) {
    GameObject* board = Plank("Board", {0, 0});
    Frame(2);  // starts; the sprite mesh takes the sprite over
    auto* body = board->GetComponent<Rigidbody2D>();
    // Set after the start and before the cut, so that the pieces have a motion to take over.
    body->SetVelocity({0.5f, 0});
    body->SetAngularVelocity(10);
    ASSERT_EQ(Planks().size(), 1u);

    Swipe({0.5f, 2}, {-0.5f, -2});
    std::vector<GameObject*> pieces = Planks();
    ASSERT_EQ(Names(pieces), (std::vector<std::string>{"Board (1)", "Board (2)"}));
    EXPECT_EQ(scene.Find("Board"), nullptr) << "the plank is gone at the end of the frame";

    float area = 0;
    for (GameObject* p : pieces) {
        SCOPED_TRACE(p->GetName());
        auto* b = p->GetComponent<Rigidbody2D>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetBodyType(), RigidbodyType2D::Dynamic);
        // Only x is compared, because the pieces are dynamic and gravity changes y.
        EXPECT_NEAR(b->GetVelocity().x, 0.5f, 1e-4f);
        EXPECT_NEAR(b->GetAngularVelocity(), 10.0f, 1e-3f);
        EXPECT_EQ(p->GetComponent<BoxCollider2D>(), nullptr) << "the box collider is replaced";
        auto* pc = p->GetComponent<PolygonCollider2D>();
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->GetPathCount(), 1u);
        EXPECT_EQ(p->GetComponent<Cleavix>()->sliceCounter, 1);
        area += Area(p);
    }
    // A cut loses no material: the two areas add up to 5.12 * 0.64 = 3.2768.
    EXPECT_NEAR(area, kPlankArea, 1e-3f);

    Frame();  // each piece builds its mesh from its own collider
    for (GameObject* p : pieces) {
        SCOPED_TRACE(p->GetName());
        EXPECT_EQ(p->GetComponent<SpriteRenderer>(), nullptr);
        auto* filter = p->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->GetMesh());
        const Mesh& mesh = *filter->GetMesh();
        // A four-sided piece needs at least two triangles.
        EXPECT_GE(mesh.GetTriangleCount(), 2u);
        // Each piece shows a part of the plank's picture, so its coordinates must stay within the
        // texture.
        for (Vec2 uv : mesh.uv) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        auto* mr = p->GetComponent<MeshRenderer>();
        ASSERT_TRUE(mr && mr->GetMaterial());
        EXPECT_EQ(mr->GetMaterial()->mainTexture, TextureCache::Of(scene).LoadTexture("Test/plank"));
        EXPECT_EQ(mr->GetSortingLayerID(), SortingLayers::kPlank)
            << "the sprite's sorting goes on to the pieces";
    }

    // The whole list is compared, so the order counts, and so does each call being made once for
    // the stroke and not once for each piece.
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"StartLeadIfIdle", "HideTipsButton", "SubSliceCount",
                                                      "ShowScissor"}));
    EXPECT_EQ(hooks->slices, 2);
    // A cut clears the flag; a stroke that cuts nothing leaves it set.
    EXPECT_FALSE(controller->isDrawLineSucceed);
    // The scissor gets the stroke's ends in drawing order: A is the start at y = 2 and B the end
    // at y = -2.
    EXPECT_NEAR(hooks->scissorA.y, 2.0f, 1e-4f);
    EXPECT_NEAR(hooks->scissorB.y, -2.0f, 1e-4f);

    // The pieces' own pieces; the lead walks already, so the tips button is not hidden again.
    GameObject* first = scene.Find("Board (1)");
    // The piece has been moving and turning since the cut, so its bounds are taken in world space
    // now, and the stroke goes through their middle to be sure to hit it.
    Rect2f bounds =
        ColliderPolygons::ToWorldSpace(*ColliderPolygons::CreateFromCollider(*first), first->transform)
            ->GetBounds();
    const float cutX = bounds.x + bounds.width / 2;
    Swipe({cutX, 2}, {cutX, -2});
    // The untouched piece keeps its place in the list and the new ones follow. Names grow by one
    // suffix for each generation.
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board (2)", "Board (1) (1)", "Board (1) (2)"}));
    // The count is inherited and raised: 1 after the first cut, 2 after the second.
    EXPECT_EQ(scene.Find("Board (1) (1)")->GetComponent<Cleavix>()->sliceCounter, 2);
    EXPECT_EQ(hooks->Count("HideTipsButton"), 1u);
    EXPECT_EQ(hooks->slices, 1);
}

TEST_F(SliceScene, OneStrokeAcrossTwoPlanksChargesOneSlice) {
    Plank("Top", {0, 1});
    Plank("Bottom", {0, -1});
    Frame();
    // Runs from above the plank at y = 1 to below the one at y = -1, so a single stroke crosses
    // both.
    Swipe({0.3f, 3}, {0.3f, -3});
    EXPECT_EQ(Planks().size(), 4u);
    EXPECT_EQ(hooks->Count("SubSliceCount"), 1u);
    EXPECT_EQ(hooks->Count("ShowScissor"), 1u);
    EXPECT_EQ(hooks->Count("HideTipsButton"), 1u);
    // 3 - 1 = 2: the charge is for the stroke, not for each plank cut.
    EXPECT_EQ(hooks->slices, 2);
}

// Strokes that cut nothing: no piece, no game hook, no slice.
struct MissCase {
    // Used as the test's suffix, so it may hold only letters, digits and underscores, and must be
    // unique in the suite.
    const char* name;
    Vec2 a, b;
};
class StrokeThatCutsNothing : public SliceScene, public ::testing::WithParamInterface<MissCase> {};

TEST_P(StrokeThatCutsNothing, ChargesNothing) {
    Plank("Board", {0, 0});
    Frame();
    Swipe(GetParam().a, GetParam().b);
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board"}));
    EXPECT_TRUE(hooks->calls.empty());
    // The full budget is still there.
    EXPECT_EQ(hooks->slices, 3);
    EXPECT_TRUE(controller->isDrawLineSucceed) << "left set until the next straight stroke";
}

// The tap has no length, the second stroke enters the plank but stops at its centre, and the third
// stays at y = 2, well above the plank's top edge at 0.32.
INSTANTIATE_TEST_SUITE_P(Strokes, StrokeThatCutsNothing,
                         ::testing::Values(MissCase{"Tap", {0, 0}, {0, 0}},
                                           MissCase{"EndsInside", {0, 2}, {0, 0}},
                                           MissCase{"PassesBy", {-4, 2}, {4, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceScene, SlicingLimitOfOneLetsAPlacedPlankBeCutOnce) {
    // The extra text is put into the component's JSON after other fields, hence the leading comma.
    Plank("Board", {0, 0}, R"(, "slicingLimit":true, "maxSlices":1)");
    Frame();
    Swipe({1, 2}, {1, -2});
    ASSERT_EQ(Planks().size(), 2u);
    // Each piece carries a count of 1, which already equals maxSlices, so it offers no outline to
    // cut.
    for (GameObject* p : Planks()) EXPECT_EQ(p->GetComponent<Cleavix>()->GetPolygonToSlice(), nullptr);
    // This would cross the left piece, which spans -2.56 to 1, if the limit did not stop it.
    Swipe({-1, 2}, {-1, -2});
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board (1)", "Board (2)"}));
    EXPECT_EQ(hooks->slices, 2) << "the stroke that cut nothing cost nothing";
}

TEST_F(SliceScene, VetoThatAnswersFalseKeepsThePlankWhole) {
    GameObject* board = Plank("Board", {0, 0});
    Frame();
    auto* c = board->GetComponent<Cleavix>();
    size_t proposed = 0;
    // The handler stays registered for both swipes and writes to a local by reference, so that
    // local has to outlive them.
    c->AddEvent([&](const Slice2D& s) {
        proposed = s.polygons.size();
        return true;
    });
    // Added after a handler that answers true, so the refusal shows that the later answer replaces
    // the earlier one. The returned id is needed to remove it.
    const int last = c->AddEvent([](const Slice2D&) { return false; });  // the last answer counts
    LogCapture log;
    Swipe({0, 2}, {0, -2});
    // The handlers are asked with the finished proposal of two outlines, before any piece is made.
    EXPECT_EQ(proposed, 2u);
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Board"}));
    EXPECT_TRUE(log.Contains("sliceEvent(slice) == false"));
    EXPECT_TRUE(hooks->calls.empty()) << "no lead start, no slice used";

    c->RemoveEvent(last);
    // With the veto gone only the handler that answers true is left, and the same plank can be
    // cut: a refusal does not use it up.
    Swipe({0, 2}, {0, -2});
    EXPECT_EQ(Planks().size(), 2u);
}

TEST_F(SliceScene, ResultHandlersSeeThePiecesAndAreNotCopied) {
    GameObject* board = Plank("Board", {0, 0});
    Frame();
    std::vector<std::string> seen;
    board->GetComponent<Cleavix>()->AddResultEvent(
        [&](const Cleavix::ObjectList& list) { seen = Names(list); });
    Swipe({0, 2}, {0, -2});
    EXPECT_EQ(seen, (std::vector<std::string>{"Board (1)", "Board (2)"}));
    seen.clear();
    // Cuts the right piece, which spans 0 to 2.56. The list was emptied first, so any name in it
    // would mean that the handler had passed to the piece.
    Swipe({1.5f, 2}, {1.5f, -2});
    EXPECT_EQ(Planks().size(), 3u);
    EXPECT_TRUE(seen.empty());
}

// The controller ignores strokes while the game is not playing or no slice is left: nothing recorded, nothing
// cut.
enum class Gate { NotPlaying, NoSlicesLeft };
class IgnoredStroke : public SliceScene, public ::testing::WithParamInterface<Gate> {};

TEST_P(IgnoredStroke, RecordsAndCutsNothing) {
    Plank("Board", {0, 0});
    Frame();
    switch (GetParam()) {
        case Gate::NotPlaying:
            hooks->playing = false;
            break;
        case Gate::NoSlicesLeft:
            hooks->slices = 0;
            break;
    }
    // Straight and free-hand strokes are recorded in different places, so both kinds are tried and
    // both records are checked.
    for (auto type : {CleavixController::SliceType::Linear, CleavixController::SliceType::Complex}) {
        controller->sliceType = type;
        Swipe({0, 2}, {0, -2});
        EXPECT_EQ(Planks().size(), 1u);
        EXPECT_FALSE(controller->IsMouseDown());
        // Both ends still have their initial value; a recorded press would have left (0, 2) here.
        EXPECT_EQ(controller->GetLinearPair().A->vector, (Vec2{0, 0}));
        EXPECT_EQ(controller->GetLinearPair().B->vector, (Vec2{0, 0}));
        EXPECT_TRUE(controller->GetComplexPairs().empty());
    }
    EXPECT_TRUE(hooks->calls.empty());
}

std::string GateName(const ::testing::TestParamInfo<Gate>& info) {
    switch (info.param) {
        case Gate::NotPlaying:
            return "NotPlaying";
        case Gate::NoSlicesLeft:
            return "NoSlicesLeft";
    }
    // Reached only by a value outside the enum, but the function needs a return on that path too.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Gates, IgnoredStroke, ::testing::Values(Gate::NotPlaying, Gate::NoSlicesLeft),
                         GateName);

TEST_F(SliceScene, WithoutAGameSideSlicingIsAllowed) {
    // Destroyed objects go at the end of the frame, so a frame runs before the plank is built. The
    // hooks pointer is not used after this.
    scene.Destroy(hooks);
    Frame();
    Plank("Board", {0, 0});
    Frame();
    Swipe({0, 2}, {0, -2});
    EXPECT_EQ(Planks().size(), 2u);
}

TEST_F(SliceScene, APieceWithAHoleHasATwoPathColliderAndNoTrianglesInTheHole) {
    // A 4 x 2 mesh plate with a 1 x 1 hole in its middle; the cut at x = 1.5 leaves the hole in one piece.
    Build(R"({"name":"Plate", "tag":"plank", "components":[
        {"type":"PolygonCollider2D","paths":[[[-2,-1],[-2,1],[2,1],[2,-1]], [[-0.5,-0.5],[-0.5,0.5],[0.5,0.5],[0.5,-0.5]]]},
        {"type":"Cleavix","textureType":"Mesh","material":{"color":[0.2,0.6,0.9,1]}}]})");
    Frame();
    // The left piece is 3.5 wide and keeps the hole; the right one is a plain strip 0.5 wide.
    Swipe({1.5f, 3}, {1.5f, -3});
    ASSERT_EQ(Planks().size(), 2u);
    Frame();
    GameObject* holed = nullptr;
    // Two paths mean an outline and a hole, which tells the wanted piece from the strip.
    for (GameObject* p : Planks())
        if (p->GetComponent<PolygonCollider2D>()->GetPathCount() == 2) holed = p;
    ASSERT_NE(holed, nullptr);
    // 3.5 * 2 = 7, less the hole's area of 1, gives 6.
    EXPECT_NEAR(Area(holed), 3.5f * 2 - 1, 1e-3f);

    const Mesh& mesh = *holed->GetComponent<MeshFilter>()->GetMesh();
    ASSERT_GT(mesh.GetTriangleCount(), 0u);
    float meshArea = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
             c = mesh.vertices[mesh.triangles[t + 2]];
        Vec2 centroid = (a.XY() + b.XY() + c.XY()) / 3.0f;
        // Finds triangles that fill the hole. One that only overlaps its edge could pass here, but
        // would make the total area wrong.
        EXPECT_FALSE(std::abs(centroid.x) < 0.5f && std::abs(centroid.y) < 0.5f) << "triangle in the hole";
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // winding order irrelevant.
        meshArea += std::abs((b - a).XY().Cross((c - a).XY())) * 0.5f;
    }
    // Equal to the collider's area, so there are no gaps or overlaps between the triangles.
    EXPECT_NEAR(meshArea, 6.0f, 1e-3f);
    EXPECT_NEAR(holed->GetComponent<MeshRenderer>()->GetMaterial()->color.b, 0.9f, 1e-4f);
}

TEST_F(SliceScene, AColliderOfTwoOutlinesIsSplitAtStartWithoutGameHooks) {
    Build(R"({"name":"Pair", "tag":"plank", "components":[
        {"type":"PolygonCollider2D","paths":[[[-3,-0.5],[-3,0.5],[-1,0.5],[-1,-0.5]], [[1,-0.5],[1,0.5],[3,0.5],[3,-0.5]]]},
        {"type":"Cleavix","textureType":"None"}]})");
    LogCapture log;
    // The split happens as the component starts, with no stroke at all.
    Frame();
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"Pair (1)", "Pair (2)"}));
    // Each outline is 2 wide and 1 high, and becomes an object of its own.
    for (GameObject* p : Planks()) EXPECT_NEAR(Area(p), 2.0f, 1e-4f);
    EXPECT_TRUE(hooks->calls.empty()) << "authored data, not a player's cut";
    // The pieces have started by now as well, and must not be split again.
    Frame();
    EXPECT_EQ(Planks().size(), 2u) << "the pieces have one outline each";
}

TEST_F(SliceScene, SetLayerTypeSelectsOneLayer) {
    Plank("OnLayer1", {0, 1});
    Plank("OnLayer3", {0, -1}, R"(, "slicingLayer":"Layer3")");
    Frame();
    // The argument counts from 1 while the states count from 0, so 3 turns on index 2 alone.
    controller->SetLayerType(3);
    EXPECT_EQ(controller->sliceLayer.GetLayerType(), Slice2DLayer::Type::Selected);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(controller->sliceLayer.GetLayerState(i), i == 2) << i;
    // The stroke crosses both planks, but only the one on the selected layer is cut.
    Swipe({-2, 3}, {-2, -3});
    EXPECT_EQ(Names(Planks()), (std::vector<std::string>{"OnLayer1", "OnLayer3 (1)", "OnLayer3 (2)"}));

    // With 0 the selection is lifted: the stroke at x = 2 cuts OnLayer1 and the right piece of
    // OnLayer3, and 3 planks become 5.
    controller->SetLayerType(0);
    Swipe({2, 3}, {2, -3});
    EXPECT_EQ(Planks().size(), 5u);
}

TEST_F(SliceScene, FreeHandStrokeIsResampledAtTheVertexSpacing) {
    controller->sliceType = CleavixController::SliceType::Complex;
    Pointer(InputEvent::Type::Down, {0, 0});
    Frame();
    // A jump of 2.5 is filled with points one unit apart, at 1 and 2.
    Pointer(InputEvent::Type::Move, {2.5f, 0});
    Frame();
    auto xs = [this] {
        std::vector<float> out;
        for (const auto& p : controller->GetComplexPairs()) {
            EXPECT_NEAR(p->GetY(), 0.0f, 1e-4f);
            // Rounded to three decimals so that the lists can be compared exactly despite small
            // float errors.
            out.push_back(std::round(p->GetX() * 1000) / 1000);
        }
        return out;
    };
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2})) << "the last 0.5 waits";
    // Measured from the last point at 2, not from the last pointer position: 1.25 gives one more
    // point at 3, and 0.25 waits.
    Pointer(InputEvent::Type::Move, {3.25f, 0});
    Frame();
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(SliceScene, HeldPointerWithAnEmptyFreeHandStrokeStartsItWhereThePointerIs) {
    controller->sliceType = CleavixController::SliceType::Complex;
    hooks->playing = false;
    Pointer(InputEvent::Type::Down, {-3, 0});  // pressed while input is ignored
    Frame();
    hooks->playing = true;
    // There is no second press; the move alone has to begin the stroke once input counts again.
    Pointer(InputEvent::Type::Move, {1, 0});
    Frame();
    ASSERT_EQ(controller->GetComplexPairs().size(), 1u);
    // The point is where the pointer is now, not at -3 where the ignored press was.
    EXPECT_NEAR(controller->GetComplexPairs()[0]->GetX(), 1.0f, 1e-4f);
    EXPECT_TRUE(controller->IsMouseDown());
}

TEST_F(SliceScene, HeldPointerAfterAnIgnoredPressStartsAStraightStrokeWhereThePointerIs) {
    controller->sliceType = CleavixController::SliceType::Linear;
    Pointer(InputEvent::Type::Down, {-4, 0});
    Pointer(InputEvent::Type::Up, {-4, 0});
    Frame();  // an earlier stroke left its start at -4
    hooks->playing = false;
    Pointer(InputEvent::Type::Down, {-3, 0});
    Frame();
    hooks->playing = true;
    Pointer(InputEvent::Type::Move, {1, 0});
    Frame();
    // Neither the old start at -4 nor the ignored press at -3 may be used, or the stroke would cut
    // along a line that the player never drew.
    EXPECT_NEAR(controller->GetLinearPair().A->GetX(), 1.0f, 1e-4f);
    EXPECT_TRUE(controller->IsMouseDown());
}

TEST_F(SliceScene, FreeHandStrokeCutsAcrossAPlank) {
    controller->sliceType = CleavixController::SliceType::Complex;
    Plank("Board", {0, 0});
    Frame();
    // Press, move and release each get their own frame, so the stroke is recorded step by step and
    // cuts on release.
    Pointer(InputEvent::Type::Down, {0.2f, 2});
    Frame();
    Pointer(InputEvent::Type::Move, {-0.3f, -2});
    Frame();
    Pointer(InputEvent::Type::Up, {-0.3f, -2});
    Frame();
    ASSERT_EQ(controller->GetComplexEvents().size(), 1u);
    EXPECT_EQ(Planks().size(), 2u);
    EXPECT_EQ(hooks->Count("SubSliceCount"), 0u) << "only straight strokes charge the budget";
    EXPECT_EQ(hooks->Count("HideTipsButton"), 1u);
}

TEST_F(SliceScene, ForceAfterAStraightSlicePushesPiecesAlongTheStroke) {
    controller->addForce = true;
    controller->addForceAmount = 200;
    // Without gravity the pieces' motion comes from the slicing force alone.
    world->SetGravity({0, 0});
    Build(R"({"name":"Post", "tag":"plank", "components":[{"type":"Rigidbody2D","bodyType":"Kinematic"},
             {"type":"BoxCollider2D","size":[0.5,4]}, {"type":"Cleavix","textureType":"None"}]})");
    Frame();
    // The stroke runs left to right through a post 0.5 wide and 4 high, so the push must be
    // towards positive x.
    Swipe({-2, 0.2f}, {2, -0.2f});
    // Gives physics time to turn the applied force into velocity before it is read.
    Frame(2);
    ASSERT_EQ(Planks().size(), 2u);
    for (GameObject* p : Planks())
        EXPECT_GT(p->GetComponent<Rigidbody2D>()->GetVelocity().x, 0.5f) << p->GetName();
}

}  // namespace
}  // namespace slicing_test

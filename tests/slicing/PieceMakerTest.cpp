// The steps that turn a sliced object into pieces, one at a time, and the slicing state kept per scene.
#include "SliceHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "slicing/PieceMaker.h"
#include "slicing/SliceRegistry.h"

namespace slicing_test {
namespace {

// Whatever simple collider the source had, the piece keeps only a polygon collider with the given outline
// (here a 1 x 0.5 rectangle right of the object's origin), in the piece's own space.
struct ColliderCase {
    const char* name;
    const char* collider;
};
class SwapCollider : public SliceScene, public ::testing::WithParamInterface<ColliderCase> {};

TEST_P(SwapCollider, LeavesOnlyThePieceOutline) {
    GameObject* source = Build(std::string(R"({"name":"Src", "position":[3,1], "rotation":[0,0,90],
        "components":[)") + GetParam().collider +
                               R"(, {"type":"Cleavix","textureType":"None"}]})");
    Frame();
    auto* cleavix = source->GetComponent<Cleavix>();
    PieceMaker maker(*cleavix);
    const PieceMaker::SourceState state = maker.Capture();
    GameObject* copy = scene.Instantiate(*source);
    maker.Place(state, *copy, 2);
    PolygonRef outline = Polygon::CreateBox({1, 0.5f}, {3.5f, 1});
    maker.SwapCollider(state, *copy, *outline);
    Frame();
    EXPECT_EQ(copy->GetName(), "Src (2)");
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_EQ(copy->GetComponent<CircleCollider2D>(), nullptr);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider2D>(), nullptr);
    std::vector<PolygonCollider2D*> polygons;
    copy->GetComponentsInChildren(polygons, true);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR(Area(copy), 0.5f, 1e-4f);
    // Local space: the piece is turned a quarter, so the world's x run becomes its y run.
    PolygonRef local = ColliderPolygons::CreateFromCollider(*copy);
    Rect2f b = local->GetBounds();
    EXPECT_NEAR(b.width, 0.5f, 1e-4f);
    EXPECT_NEAR(b.height, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, SwapCollider,
    ::testing::Values(ColliderCase{"Box", R"({"type":"BoxCollider2D","size":[2,2]})"},
                      ColliderCase{"Circle", R"({"type":"CircleCollider2D","radius":1})"},
                      ColliderCase{"Capsule", R"({"type":"CapsuleCollider2D","size":[1,2]})"},
                      ColliderCase{"Polygon",
                                   R"({"type":"PolygonCollider2D","paths":[[[-1,-1],[-1,1],[1,1]]]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceScene, TheLastVetoHandlerDecides) {
    auto* cleavix = Plank("Board", {0, 0})->GetComponent<Cleavix>();
    Frame();
    PolygonList pieces{Polygon::CreateBox({1, 1}, {0, 0})};
    int first = cleavix->AddEvent([](const Slice2D&) { return false; });
    int second = cleavix->AddEvent([](const Slice2D&) { return true; });
    EXPECT_TRUE(PieceMaker(*cleavix).Allowed(pieces));
    cleavix->RemoveEvent(second);
    EXPECT_FALSE(PieceMaker(*cleavix).Allowed(pieces));
    cleavix->RemoveEvent(first);
    EXPECT_TRUE(PieceMaker(*cleavix).Allowed(pieces)) << "no handler: allowed";
}

// A second scene in the same process: its sliceables, controller and pen are its own, and a cut in the
// first scene leaves all of them alone.
TEST_F(SliceScene, TwoScenesShareNoSlicingState) {
    Scene other;
    other.AddService(std::make_unique<Input>());
    other.AddService(std::make_unique<PhysicsWorld>());
    auto* otherController = other.CreateObject("Controller")->AddComponent<CleavixController>();
    GameObject* otherBoard = other.CreateObject("Board");
    otherBoard->AddComponent<BoxCollider2D>()->size = {5.12f, 0.64f};
    auto* otherCleavix = otherBoard->AddComponent<Cleavix>();
    otherCleavix->textureType = Cleavix::TextureType::None;
    Plank("Board", {0, 0});
    Frame();
    other.Frame(kFrame);

    EXPECT_EQ(Cleavix::GetList(&scene).size(), 1u);
    EXPECT_EQ(Cleavix::GetList(&other), std::vector<Cleavix*>{otherCleavix});
    EXPECT_EQ(CleavixController::Of(&scene), controller);
    EXPECT_EQ(CleavixController::Of(&other), otherController);
    Max2D::Of(other).SetLineWidth(1);

    Swipe({0, 2}, {0, -2});
    EXPECT_EQ(Planks().size(), 2u);
    EXPECT_EQ(Cleavix::GetList(&scene).size(), 2u);
    EXPECT_EQ(Cleavix::GetList(&other), std::vector<Cleavix*>{otherCleavix});
    EXPECT_EQ(other.Find("Board"), otherBoard) << "not cut";
    EXPECT_EQ(otherController->GetLinearPair().B->vector, (Vec2{0, 0}));
    EXPECT_NE(&Max2D::Of(scene), &Max2D::Of(other));
    EXPECT_FLOAT_EQ(Max2D::Of(other).lineWidth, 0.2f) << "the other pen keeps its own width";
    EXPECT_EQ(SliceRegistry::Find(&other)->Sliceables().size(), 1u);
}

}  // namespace
}  // namespace slicing_test

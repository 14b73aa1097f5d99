// Colliders read as polygons, polygons between spaces, piece meshes and their fallback, sprite UVs, and
// the stroke drawer's pen.
#include <chrono>
#include <cmath>
#include <thread>

#include "SliceHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/RealClock.h"
#include "geometry/LinearSlicer.h"
#include "slicing/PolygonGenerator2D.h"
#include "slicing/SpriteMesh2D.h"
#include "slicing/TimeHelper.h"

namespace slicing_test {
namespace {

// Follows the geometry of a sliced piece: a collider is read as an outline with holes, the outline
// is moved between local and world space, then written back as a polygon collider or turned into a
// mesh with texture coordinates. Parameter tables pair a small input with the point count, area or
// triangle count it must give. Scene tests build objects from JSON and step frames, since some
// results come a frame later. The stroke tests judge the pen by the renderer's triangle count and
// by single pixels.
struct ColliderCase {
    const char* name;
    const char* component;
    Polygon::ColliderType type;
    size_t points;
    float area;  // of the polygon, with the offset [1, 2] applied
};
class ColliderRead : public SliceScene, public ::testing::WithParamInterface<ColliderCase> {};

TEST_P(ColliderRead, GivesTheColliderTypeAndItsOutlineInLocalSpace) {
    const ColliderCase& c = GetParam();
    // The object is moved and turned, so an outline given in world space would miss the bounds
    // check: its centre would land far from (1, 2), which is the offset alone.
    GameObject* o = Build(std::string(R"({"name":"o", "position":[5,5], "rotation":30, "components":[)") +
                          c.component + "]}");
    EXPECT_EQ(ColliderPolygons::GetColliderType(*o), c.type);
    PolygonRef p = ColliderPolygons::CreateFromCollider(*o);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Points().size(), c.points);
    // Round shapes are cut into straight edges and lose a little area: a regular 26-gon inscribed
    // in a unit circle has 13 x sin(2 pi / 26) = 3.111, about 1% below 3.1416, which the 2% margin
    // lets through.
    EXPECT_NEAR(p->GetArea(), c.area, c.area * 0.02f);
    Rect2f b = p->GetBounds();
    EXPECT_NEAR(b.x + b.width / 2, 1.0f, 0.05f) << "offset applied, local space";
    EXPECT_NEAR(b.y + b.height / 2, 2.0f, 0.05f);
}

// The capsule is a 1 x 2 rectangle plus two half discs of radius 0.5, so its area is 2 + 0.7854.
// The polygon case has no offset, but its points span 0..2 by 1..3, so its centre is (1, 2) like
// that of the others.
INSTANTIATE_TEST_SUITE_P(
    Colliders, ColliderRead,
    ::testing::Values(ColliderCase{"Box", R"({"type":"BoxCollider2D","size":[2,1],"offset":[1,2]})",
                                   Polygon::ColliderType::Box, 4, 2},
                      ColliderCase{"Circle", R"({"type":"CircleCollider2D","radius":1,"offset":[1,2]})",
                                   Polygon::ColliderType::Circle, 26, 3.1416f},
                      ColliderCase{"Capsule", R"({"type":"CapsuleCollider2D","size":[1,3],"offset":[1,2]})",
                                   Polygon::ColliderType::Capsule, 26, 2 + 0.7854f},
                      ColliderCase{
                          "Polygon",
                          R"({"type":"PolygonCollider2D","points":[[0,1],[0,3],[2,3],[2,1]],"offset":[0,0]})",
                          Polygon::ColliderType::Polygon, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceScene, AnObjectWithoutColliderHasNoPolygon) {
    GameObject* o = scene.CreateObject("bare");
    EXPECT_EQ(ColliderPolygons::GetColliderType(*o), Polygon::ColliderType::None);
    EXPECT_EQ(ColliderPolygons::CreateFromCollider(*o), nullptr);
    EXPECT_TRUE(ColliderPolygons::GetListFromCollider(*o).empty());
}

TEST_F(SliceScene, SpaceChangesRoundTripAndConvertHoles) {
    GameObject* o = scene.CreateObject("o");
    o->transform.SetPosition({3, -1, 0});
    o->transform.SetEulerAngles({0, 0, 90});
    o->transform.SetLocalScale({2, 2, 1});
    auto p = Polygon::Make();
    p->AddPoint(1, 0), p->AddPoint(0, 1), p->AddPoint(-1, 0);
    auto hole = Polygon::Make();
    hole->AddPoint(0, 0.2f), hole->AddPoint(0, 0.4f), hole->AddPoint(0.1f, 0.3f);
    p->AddHole(hole);
    PolygonRef world = ColliderPolygons::ToWorldSpace(*p, o->transform);
    EXPECT_NEAR(world->Points()[0]->GetX(), 3.0f, 1e-5f);  // (1, 0) turned to (0, 1), doubled, moved
    EXPECT_NEAR(world->Points()[0]->GetY(), 1.0f, 1e-5f);
    ASSERT_EQ(world->holesList.size(), 1u);
    PolygonRef back = ColliderPolygons::ToLocalSpace(*world, o->transform);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(back->Points()[i]->GetX(), p->Points()[i]->GetX(), 1e-5f);
        EXPECT_NEAR(back->Points()[i]->GetY(), p->Points()[i]->GetY(), 1e-5f);
        EXPECT_NEAR(back->holesList[0]->Points()[i]->GetY(), hole->Points()[i]->GetY(), 1e-5f);
    }
    // Compares the point handles, not the coordinates, which were just found equal: a conversion
    // that moved the shared points in place would also change the polygon it was given.
    EXPECT_NE(back->Points()[0], p->Points()[0]) << "new points";
}

// The second path is a 1 x 1 square inside the first, a 2 x 2 square, and becomes its hole: 4 - 1
// = 3 of area. Unlike CreateFromCollider, the list is in world space, so the third path's left
// side at x = 1 is read at 10 + 1 = 11.
TEST_F(SliceScene, ListFromColliderKeepsEachHoleWithItsOutline) {
    GameObject* o =
        Build(R"({"name":"o", "position":[10,0], "components":[{"type":"PolygonCollider2D","paths":[
        [[-3,-1],[-3,1],[-1,1],[-1,-1]], [[-2.5,-0.5],[-2.5,0.5],[-1.5,0.5],[-1.5,-0.5]], [[1,-1],[1,1],[3,1],[3,-1]]]}]})");
    PolygonList list = ColliderPolygons::GetListFromCollider(*o);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->holesList.size(), 1u);
    EXPECT_NEAR(list[0]->GetArea(), 3.0f, 1e-4f);
    EXPECT_NEAR(list[1]->GetBounds().x, 11.0f, 1e-4f) << "world space";
}

// The object already has a polygon collider with an offset of 0.5 in x. Reading adds the offset,
// so the written paths have to make up for it: stored unchanged beside a kept offset, the corner
// at x = -2 would be read back at -1.5. The area is 16 - 4 = 12.
TEST_F(SliceScene, GeneratedColliderTakesTheOutlineAndHolesAndLandsOnThemWithAnOffset) {
    GameObject* o = Build(
        R"({"name":"o", "components":[{"type":"PolygonCollider2D","points":[[0,0],[0,1],[1,1]],"offset":[0.5,0]}]})");
    auto p = Polygon::Make();
    p->AddPoint(-2, -2), p->AddPoint(-2, 2), p->AddPoint(2, 2), p->AddPoint(2, -2);
    auto hole = Polygon::Make();
    hole->AddPoint(-1, -1), hole->AddPoint(-1, 1), hole->AddPoint(1, 1), hole->AddPoint(1, -1);
    p->AddHole(hole);
    auto* pc = PolygonGenerator2D::GenerateCollider(*o, *p);
    EXPECT_EQ(pc->GetPathCount(), 2u);
    EXPECT_TRUE(pc->GetEnabled());
    PolygonRef read = ColliderPolygons::CreateFromCollider(*o);
    EXPECT_NEAR(read->GetArea(), 12.0f, 1e-4f);
    EXPECT_NEAR(read->Points()[0]->GetX(), -2.0f, 1e-5f) << "the offset is not counted twice";
}

struct MeshCase {
    const char* name;
    std::vector<Vec2> outline;
    // Expected count; in each case below it is the number of outline points minus two, repeated
    // points included: 4 gives 2, 5 gives 3.
    size_t triangles;
};
class PieceMesh : public ::testing::TestWithParam<MeshCase> {};

// Boxes and triangles as the triangulator gives them; rings it refuses (a spike, a self-crossing bow
// tie) still get a visible mesh.
TEST_P(PieceMesh, EveryOutlineOfThreeOrMorePointsGetsTriangles) {
    auto p = Polygon::Make();
    for (Vec2 v : GetParam().outline) p->AddPoint(v);
    auto mesh = PolygonGenerator2D::CreateMesh(*p, {1, 1});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetTriangleCount(), GetParam().triangles);
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
}

INSTANTIATE_TEST_SUITE_P(Outlines, PieceMesh,
                         ::testing::Values(MeshCase{"Box", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 2},
                                           MeshCase{"Triangle", {{0, 0}, {0, 1}, {1, 0}}, 1},
                                           MeshCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 2},
                                           MeshCase{
                                               "RepeatedPoint", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PieceMeshEdge, AnOutlineOfTwoPointsHasNoMesh) {
    auto p = Polygon::Make();
    p->AddPoint(0, 0), p->AddPoint(1, 1);
    EXPECT_EQ(PolygonGenerator2D::CreateMesh(*p, {1, 1}), nullptr);
}

// A polygon collider's mesh is made of the very triangles of its fixtures: same count, clockwise like
// every piece mesh, offset applied, holes left open.
TEST_F(SliceScene, ColliderMeshReusesTheColliderTriangles) {
    GameObject* o = Build(R"({"name":"o", "components":[{"type":"PolygonCollider2D", "offset":[1,2],
        "paths":[[[0,0],[4,0],[4,1],[1,1],[1,4],[0,4]], [[0.25,0.25],[0.25,0.75],[0.75,0.75],[0.75,0.25]]]}]})");
    auto* collider = o->GetComponent<PolygonCollider2D>();
    ASSERT_FALSE(collider->GetTriangles().empty()) << collider->GetShapeError();
    auto mesh = PolygonGenerator2D::GenerateMeshFromCollider(*o, {1, 1});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangles.size(), collider->GetTriangles().size());
    double area = 0;
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        const Vec3 a = mesh->vertices[mesh->triangles[t]], b = mesh->vertices[mesh->triangles[t + 1]],
                   c = mesh->vertices[mesh->triangles[t + 2]];
        // Twice the signed area of the triangle, negative when its corners run clockwise with y
        // up. Subtracting half of it therefore adds a positive amount for each triangle.
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_LT(cross, 0) << "clockwise";
        area -= cross / 2;
    }
    // The L is a 4 x 1 bar plus a 1 x 3 bar, 7 in all, and the hole takes 0.5 x 0.5 = 0.25. A mesh
    // that filled the hole would reach 7.
    EXPECT_NEAR(area, 7.0 - 0.25, 1e-5);
    for (const Vec3& v : mesh->vertices) EXPECT_GE(v.x, 1.0f) << "offset applied";
}

TEST_F(SliceScene, SpriteMeshMapsThePictureOntoThePieceClampedIntoIt) {
    // A 256 x 128 picture at 100 px per unit: 2.56 x 1.28 units.
    TextureCache::Of(scene).Put("Test/wide", Texture::MakeSolid(256, 128, 255, 255, 255));
    GameObject* o = Build(R"({"name":"o", "components":[{"type":"SpriteRenderer","sprite":"Test/wide"},
        {"type":"PolygonCollider2D","points":[[0,-0.64],[0,0.64],[1.28,0.64],[1.6,0],[1.28,-0.64]]}, {"type":"SpriteMesh2D"}]})");
    Frame();
    auto* sm = o->GetComponent<SpriteMesh2D>();
    EXPECT_NEAR(sm->scale.x, 2.56f, 1e-5f);
    EXPECT_NEAR(sm->scale.y, 1.28f, 1e-5f);
    EXPECT_FALSE(sm->IsAdded()) << "the mesh waits for the frame after the sprite renderer goes";
    Frame();
    ASSERT_TRUE(sm->IsAdded());
    const Mesh& mesh = *o->GetComponent<MeshFilter>()->GetMesh();
    // Vertices are found by position, whatever order the mesh has them in. The flags make the test
    // fail if a vertex never turns up, where the loop alone would pass.
    bool sawEdge = false, sawClamped = false;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 v = mesh.vertices[i];
        if (std::abs(v.x - 1.28f) < 1e-4f && std::abs(v.y - 0.64f) < 1e-4f) {
            sawEdge = true;
            // The picture is centred on the object: u = 1.28 / 2.56 + 0.5 = 1 and v = 0.64 / 1.28
            // + 0.5 = 1, its top right corner.
            EXPECT_NEAR(mesh.uv[i].x, 1.0f, 1e-5f);
            EXPECT_NEAR(mesh.uv[i].y, 1.0f, 1e-5f);
        }
        if (std::abs(v.x - 1.6f) < 1e-4f) {
            sawClamped = true;
            // Unclamped, u would be 1.6 / 2.56 + 0.5 = 1.125. Clamping gives exactly 1, so no
            // tolerance is needed; v at y = 0 is the middle, 0.5.
            EXPECT_EQ(mesh.uv[i].x, 1.0f) << "outside the picture: clamped";
            EXPECT_NEAR(mesh.uv[i].y, 0.5f, 1e-5f);
        }
    }
    EXPECT_TRUE(sawEdge && sawClamped);
}

TEST(TimeHelperClock, MeasuresMillisecondsSinceItWasMade) {
    TimeHelper t = TimeHelper::Create();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const float ms = t.Get();
    EXPECT_GE(ms, 4.5f);
    EXPECT_LT(ms, 1000.0f);
}

TEST(TimeHelperClock, FollowsTheSimulatedClockOfAHeadlessRun) {
    engine::RealClock::SetSimulated(2.0);
    TimeHelper t = TimeHelper::Create();
    engine::RealClock::SetSimulated(2.25);
    EXPECT_FLOAT_EQ(t.Get(), 250.0f);
    // The simulated clock is set through static calls and outlives this test, so later tests would
    // go on reading a clock stuck at 2.25 s without this line.
    engine::RealClock::UseWallClock();
}

TEST(Max2DPen, LineWidthIsAFifthOfTheSizeWithAFloor) {
    Max2D pen(nullptr);
    // Width is size / 5 but not under 0.01: a size of 0.01 gives 0.002 and is raised to 0.01,
    // while 0.25 gives 0.05 and 1 gives 0.2.
    const std::pair<float, float> cases[] = {{0.01f, 0.01f}, {0.25f, 0.05f}, {1.0f, 0.2f}};
    for (auto [size, width] : cases) {
        pen.SetLineWidth(size);
        EXPECT_FLOAT_EQ(pen.lineWidth, width) << size;
    }
}

// What each pen draws, counted in triangles: smooth quads (2 each), end caps (2 per end), hairlines (one
// quad per segment), and the black border pass at twice the width that comes first.
struct PenCase {
    const char* name;
    bool smooth, border;
    size_t lineTriangles, squareOutlineTriangles;
};
class Max2DDrawing : public SliceScene, public ::testing::WithParamInterface<PenCase> {};

TEST_P(Max2DDrawing, DrawsLinesAndOutlinesWithThePen) {
    const PenCase& c = GetParam();
    Max2D& pen = Max2D::Of(scene);
    pen.SetTarget(renderer);
    pen.SetSmooth(c.smooth);
    pen.SetBorder(c.border);
    pen.SetLineWidth(1);
    pen.SetColor(Color::Blue());
    renderer->BeginFrame();
    pen.DrawLine(Vector2f(0, 0), Vector2f(2, 0), 0);
    EXPECT_EQ(renderer->GetTriangleCount(), c.lineTriangles);
    renderer->BeginFrame();
    pen.DrawPolygon(*Polygon::Create(Polygon::PolygonType::Rectangle, 1), 0);
    EXPECT_EQ(renderer->GetTriangleCount(), c.squareOutlineTriangles);
}

// A single smooth line is one quad without caps. The square has 4 edges of 2 triangles and, when
// smooth, 8 edge ends with 2 cap triangles each: 8 + 16 = 24. A border draws everything once more,
// which doubles each count.
INSTANTIATE_TEST_SUITE_P(Pens, Max2DDrawing,
                         ::testing::Values(PenCase{"Smooth", true, false, 2, 4 * 2 + 8 * 2},
                                           PenCase{"SmoothBorder", true, true, 4, 2 * (4 * 2 + 8 * 2)},
                                           PenCase{"Hairline", false, false, 2, 8},
                                           PenCase{"HairlineBorder", false, true, 4, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceScene, AHeldStraightStrokeIsDrawnAsOneQuadInTheSlicerColour) {
    controller->slicerColor = Color::Red();
    Pointer(InputEvent::Type::Down, {-2, 0});
    Frame();
    Pointer(InputEvent::Type::Move, {2, 0});
    Frame();
    EXPECT_EQ(renderer->GetTriangleCount(), 2u);
    EXPECT_FLOAT_EQ(Max2D::Of(scene).lineWidth, 0.05f) << "lineWidth 1 x 0.25 / 5";
    const Vec2 mid = renderer->GetCamera().WorldToScreen({0, 0});
    Color c = renderer->GetPixel(static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.g, 0.3f);
    Pointer(InputEvent::Type::Up, {2, 0});
    Frame();
    EXPECT_EQ(renderer->GetTriangleCount(), 0u) << "nothing drawn once released";
}

TEST_F(SliceScene, AHeldFreeHandStrokeIsDrawnAsDashesWithSquaresAtItsEnds) {
    controller->sliceType = CleavixController::SliceType::Complex;
    Pointer(InputEvent::Type::Down, {-2, 0});
    Frame();
    Pointer(InputEvent::Type::Move, {2, 0});
    Frame();
    // Points -2, -1, 0, 1 (the last unit waits): three 0.5-long dashes, and two squares of four edges.
    ASSERT_EQ(controller->GetComplexPairs().size(), 4u);
    EXPECT_EQ(renderer->GetTriangleCount(), (3u + 8u) * 2);
    const Camera& cam = renderer->GetCamera();
    auto dark = [&](Vec2 w) {
        Vec2 s = cam.WorldToScreen(w);
        Color c = renderer->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b < 0.6f;
    };
    // Dashes are centred between neighbouring points: from -1 to 0 the dash covers -0.75 to -0.25,
    // which leaves a quarter unit free on each side of a point.
    EXPECT_TRUE(dark({-0.5f, 0})) << "dash middle";
    EXPECT_FALSE(dark({0, 0})) << "gap around a point";
}

}  // namespace
}  // namespace slicing_test

namespace slicing_test {
namespace {

// Pieces the decomposer would refuse as they stand get mended paths, never a body without fixtures: the
// slit piece of a cut from outside into a hole (its crossing points come twice), and a ring with a
// repeated point and a spike.
TEST_F(SliceScene, RefusedPiecesGetMendedColliders) {
    auto plate = Polygon::CreateBox({10, 10}, {0, 0});
    auto hole = Polygon::CreateBox({2, 2}, {0, 0});
    plate->AddHole(hole);
    // The cut comes from below the plate and stops inside the hole, so it opens the hole to the
    // outside without parting the plate. One piece must come back, hence the ASSERT before it is
    // indexed.
    const Slice2D slit = LinearSlicer::Slice(plate, Pair2f(MakePoint(0.3f, -8), MakePoint(0.3f, 0)));
    ASSERT_EQ(slit.polygons.size(), 1u);
    auto spiky = Polygon::Make();
    // A 4 x 3 rectangle with (4, 0) given twice and a spike that runs out to (6, 3) and back;
    // neither adds area, so it stays 12.
    for (Vec2 v : std::vector<Vec2>{{0, 0}, {4, 0}, {4, 0}, {4, 3}, {6, 3}, {4, 3}, {0, 3}})
        spiky->AddPoint(v);
    for (const PolygonRef& piece : {slit.polygons[0], spiky}) {
        GameObject* o = Build(R"({"name":"piece", "components":[{"type":"Rigidbody2D"}]})");
        auto* collider = PolygonGenerator2D::GenerateCollider(*o, *piece);
        LogCapture capture;
        Frame(2);
        EXPECT_GT(collider->GetFixtureCount(), 0u)
            << collider->GetShapeError() << " " << collider->GetPathCount();
        EXPECT_FALSE(capture.Contains("paths refused")) << ::testing::PrintToString(capture.Texts());
        // Sums the signed shoelace area of the convex parts, wrapping from the last corner to the
        // first. The parts have to run counter-clockwise to count as positive; for the plate they
        // must add up to 100 - 4 = 96.
        double area = 0;
        for (const auto& part : collider->GetConvexParts())
            for (size_t i = 0; i < part.size(); ++i)
                area += 0.5 * (part[i].x * part[(i + 1) % part.size()].y -
                               part[(i + 1) % part.size()].x * part[i].y);
        EXPECT_NEAR(area, piece->GetArea(), 1e-3) << "the mended paths cover the piece";
    }
}

}  // namespace
}  // namespace slicing_test

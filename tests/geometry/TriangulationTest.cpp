// Tests of piece meshes: the triangle shortcut, holes, point separation, UVs, winding and the fallback
// when the sweep triangulator refuses a ring set.
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "geometry/AdvancedTriangulator.h"
#include "geometry/PolygonTriangulator2D.h"

using geomtest::Box;
using geomtest::Ring;

namespace {

// Twice the signed area is the cross product of the edges a-b and a-c, with z ignored: positive
// for counter-clockwise, negative for clockwise. For (0,0), (0,1), (1,0) it gives 0.5 * (0 * 0 - 1
// * 1) = -0.5. Widening to double before subtracting keeps float rounding out of tolerances as
// tight as 1e-9.
double TriArea(const MeshData& m, size_t t) {
    const Vec3f &a = m.vertices[m.triangles[3 * t]], &b = m.vertices[m.triangles[3 * t + 1]],
                &c = m.vertices[m.triangles[3 * t + 2]];
    return 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
}

// Absolute areas are summed so that triangles of opposite winding can't cancel out. An overlap
// makes the sum too large and a gap makes it too small; winding itself has to be checked through
// TriArea.
double MeshArea(const MeshData& m) {
    double s = 0.0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) s += std::fabs(TriArea(m, t));
    return s;
}

// ASSERT macros need a void function and return only from this helper, so a caller goes on after a
// failure here. The index checks matter because TriArea looks up vertices without any bounds
// check.
void ExpectWellFormed(const MeshData& m) {
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (int i : m.triangles) {
        ASSERT_GE(i, 0);
        ASSERT_LT(static_cast<size_t>(i), m.vertices.size());
    }
}

class TriangulationTest : public ::testing::Test {
protected:
    // The quiet switch is static and outlives the fixture, so TearDown has to turn it off again or
    // later tests would run with it still set.
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
};

TEST_F(TriangulationTest, BoxAndTriangle) {
    auto box = Box(0, 0, 2, 1);
    const MeshData m = PolygonTriangulator2D::Triangulate(*box, Vec2{1, 1});
    ExpectWellFormed(m);
    EXPECT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_NEAR(MeshArea(m), 2.0, 1e-9);

    auto tri = Ring({{0, 0}, {1, 0}, {0, 1}});
    const MeshData t = PolygonTriangulator2D::Triangulate(*tri, Vec2{1, 1});
    // The ring is listed counter-clockwise, yet the indices must read 0, 1, 2 and the area must
    // not be positive. So the reversal has to show in the order of the vertices, not in the
    // indices.
    EXPECT_EQ(t.triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(MeshArea(t), 0.5, 1e-9);
    EXPECT_LE(TriArea(t, 0), 0.0);  // clockwise, as the normalized outline
}

TEST_F(TriangulationTest, TrianglesAreClockwiseAndAvoidHoles) {
    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(3, 3, 7, 6);
    plate->AddHole(hole);
    const MeshData m = PolygonTriangulator2D::Triangulate(*plate, Vec2{10, 10});
    ExpectWellFormed(m);
    // The hole spans 3..7 by 3..6, that is 4 * 3 = 12, which leaves 88 of the plate's 100.
    EXPECT_NEAR(MeshArea(m), 100.0 - 12.0, 1e-9);
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        EXPECT_LT(TriArea(m, t), 0.0);
        const Vec3f &a = m.vertices[m.triangles[3 * t]], &b = m.vertices[m.triangles[3 * t + 1]],
                    &c = m.vertices[m.triangles[3 * t + 2]];
        // The centroid of a triangle with area lies strictly inside it, so one that falls in the
        // hole shows that the triangle covers part of the hole, which a matching total area alone
        // would not rule out.
        const Vec2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        EXPECT_FALSE(hole->PointInPoly(centre));
    }
}

TEST_F(TriangulationTest, UvMapsLocalOriginToTextureCentre) {
    // A 256 x 128 px sprite at 100 px per unit spans 2.56 x 1.28 units.
    auto piece = Ring({{-1.28f, -0.64f}, {1.0f, -0.64f}, {1.28f, 0.0f}, {1.0f, 0.64f}, {-1.28f, 0.64f}});
    // With the local origin at the texture centre, u = x / width + 0.5. The tip at (1.28, 0)
    // therefore maps to 1.28 / 2.56 + 0.5 = 1.0 and 0 / 1.28 + 0.5 = 0.5.
    const MeshData m = PolygonTriangulator2D::Triangulate(*piece, Vec2{2.56f, 1.28f});
    ExpectWellFormed(m);
    // Without this flag the test would pass with nothing checked if no vertex matched the tip. The
    // match is exact, so it also requires the coordinates to come through unrounded.
    bool found = false;
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if (m.vertices[i].x == 1.28f && m.vertices[i].y == 0.0f) {
            found = true;
            EXPECT_FLOAT_EQ(m.uv[i].x, 1.0f);
            EXPECT_FLOAT_EQ(m.uv[i].y, 0.5f);
        }
    EXPECT_TRUE(found);
}

TEST_F(TriangulationTest, NearPointsAreSeparated) {
    // Two points 0.0006 apart at the bottom of a V-notch.
    auto ring = Ring({{0, 0}, {4, 0}, {4, 4}, {2.0003f, 1}, {1.9997f, 1}, {0, 4}});
    // a and b refer to the ring's own points, which PreparePolygon moves in place, so they show
    // the new positions afterwards. a0 is a copy taken beforehand to measure the move against.
    const Vector2fRef a = ring->Points()[3], b = ring->Points()[4];
    const Vec2 a0 = a->Get();
    PolygonTriangulator2D::PreparePolygon(*ring);
    // 0.001 towards each neighbour: both move up into the notch, each by less than 0.002.
    EXPECT_GT(a->GetY(), a0.y + 1e-4f);
    EXPECT_GT(b->GetY(), 1.0f + 1e-4f);
    EXPECT_LT(Vector2f::Distance(*a, Vector2f(a0)), 0.002f);
    EXPECT_GE(Vector2f::Distance(*a, *b), PolygonTriangulator2D::kPrecision);
    // Points far apart are left alone.
    EXPECT_EQ(ring->Points()[0]->Get(), (Vec2{0, 0}));
}

TEST_F(TriangulationTest, ClosestUvTakesFirstOnTies) {
    AdvancedTriangulator::Polygon p;
    p.outside = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    p.outsideUVs = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
    p.holes = {{{1, 0, 0}}};
    p.holesUVs = {{{0.9f, 0.9f}}};
    // The corner (2,0) is about 0.14 away, nearer than any other vertex. For (1,1) below, the hole
    // vertex is 1 away and the three outline points about 1.41, so holes have to be searched as
    // well as the outline.
    EXPECT_EQ(p.ClosestUV({1.9f, 0.1f, 0}), (Vec2{0.2f, 0.2f}));
    EXPECT_EQ(p.ClosestUV({1.0f, 1.0f, 0}), (Vec2{0.9f, 0.9f}));  // the hole vertex is nearest
    // Both outline points are exactly 1 away, so only a strictly smaller distance may replace the
    // best one found so far.
    EXPECT_EQ(p.ClosestUV({0.0f, 1.0f, 0}), (Vec2{0.1f, 0.1f}));  // tie between (0,0) and (0,2)
}

TEST_F(TriangulationTest, ConvertPointsFlipsYAndNumbersCodes) {
    std::vector<Vec3f> map;
    const auto a = AdvancedTriangulator::ConvertPoints({{1, 2, 0}, {3, 4, 0}}, map);
    // The second call appends to the same map, so its point gets index 2 after the two from the
    // first call. This lets outline and holes share one vertex numbering. The map keeps the
    // original y while the returned points carry the negated one.
    const auto b = AdvancedTriangulator::ConvertPoints({{5, 6, 0}}, map);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[2], (Vec3f{5, 6, 0}));
    EXPECT_DOUBLE_EQ(a[1].y, -4.0);
    EXPECT_DOUBLE_EQ(b[0].x, 5.0);
}

// One row of the table below: name becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores.
struct FallbackCase {
    const char* name;
    std::vector<Vec2> outline;
    std::vector<std::vector<Vec2>> holes;
    double area;  // of the material, where well defined; negative: only a mesh is required
};
class TriangulationFallbackTest : public TriangulationTest,
                                  public ::testing::WithParamInterface<FallbackCase> {};

// Feeds the rings to AdvancedTriangulator directly, so repeated and crossing points reach it as
// written. The UVs are placeholders, but each ring needs as many of them as it has points.
TEST_P(TriangulationFallbackTest, AlwaysGivesMesh) {
    const FallbackCase& c = GetParam();
    AdvancedTriangulator::Polygon p;
    for (Vec2 v : c.outline) {
        p.outside.push_back({v.x, v.y, 0});
        p.outsideUVs.push_back({0, 0});
    }
    for (const auto& h : c.holes) {
        p.holes.emplace_back();
        p.holesUVs.emplace_back();
        for (Vec2 v : h) {
            p.holes.back().push_back({v.x, v.y, 0});
            p.holesUVs.back().push_back({0, 0});
        }
    }
    const MeshData m = AdvancedTriangulator::CreateMesh(p);
    ExpectWellFormed(m);
    EXPECT_GT(m.TriangleCount(), 0u);
    // Rows with -1 are rings that cross, for which no single covered area is expected; they only
    // have to yield well-formed triangles.
    if (c.area >= 0) {
        EXPECT_NEAR(MeshArea(m), c.area, 1e-6 * c.area);
    }
}

// Expected areas count material only. The spike runs out to (1,3) and straight back, enclosing
// nothing, so its 2 by 2 square still gives 4; the hole with a repeated point removes 1 from 16.
INSTANTIATE_TEST_SUITE_P(
    Table, TriangulationFallbackTest,
    ::testing::Values(
        FallbackCase{"Square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}, 1.0},
        // Repeated points: refused as they stand, triangulated once cleaned.
        FallbackCase{"RepeatedPoint", {{0, 0}, {0, 2}, {2, 2}, {2, 2}, {2, 0}}, {}, 4.0},
        FallbackCase{"Spike", {{0, 0}, {0, 2}, {1, 2}, {1, 3}, {1, 2}, {2, 2}, {2, 0}}, {}, 4.0},
        FallbackCase{"HoleWithRepeat",
                     {{0, 0}, {0, 4}, {4, 4}, {4, 0}},
                     {{{1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 1}}},
                     15.0},
        // Crossing rings have no sound triangulation: the ear clipper still covers them.
        FallbackCase{"Bowtie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}, -1},
        FallbackCase{
            "HoleCrossingOutline", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{{3, 1}, {3, 2}, {5, 2}, {5, 1}}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two points enclose no area, so the result must be an empty mesh rather than a degenerate
// triangle.
TEST_F(TriangulationTest, TooFewPointsGiveEmptyMesh) {
    auto line = Ring({{0, 0}, {1, 1}});
    EXPECT_TRUE(PolygonTriangulator2D::Triangulate(*line, Vec2{1, 1}).Empty());
}

}  // namespace

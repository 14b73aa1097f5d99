// Straight and free-hand cuts that pass a hair from a vertex: each piece lies on one side, the sides hold
// the material Boost finds there, and no ring repeats a point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BoostOracle.h"
#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/LinearSlicer.h"

namespace {

struct NearCase {
    const char* name;
    std::vector<Vec2> outline;
    std::vector<std::vector<Vec2>> holes;
    Vec2 a, b;
    double left, right;  // material on each side of a -> b
};

class NearVertexTest : public ::testing::TestWithParam<NearCase> {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
};

PolygonRef Build(const NearCase& c) {
    auto p = geomtest::Ring(c.outline);
    for (const auto& h : c.holes) p->AddHole(geomtest::Ring(h));
    return p;
}

TEST_P(NearVertexTest, PiecesKeepToTheirSide) {
    const NearCase& c = GetParam();
    const PolygonRef polygon = Build(c);
    const oracle::BPoint a(c.a.x, c.a.y), b(c.b.x, c.b.y);
    const double total = geomtest::PieceArea(*polygon);
    EXPECT_NEAR(oracle::AreaLeftOf(oracle::FromPolygon(*polygon), a, b), c.left, 0.01);
    EXPECT_NEAR(total - c.left, c.right, 0.01);

    for (bool freeHand : {false, true}) {
        const PolygonRef p = Build(c);
        const Slice2D r = freeHand ? ComplexSlicer::Slice(p, PointList{MakePoint(c.a), MakePoint(c.b)})
                                   : LinearSlicer::Slice(p, Pair2f(MakePoint(c.a), MakePoint(c.b)));
        ASSERT_GE(r.polygons.size(), 2u) << freeHand;
        double left = 0;
        for (const PolygonRef& piece : r.polygons) {
            const double area = geomtest::PieceArea(*piece);
            const double onLeft = oracle::AreaLeftOf(oracle::FromPolygon(*piece), a, b);
            EXPECT_LT(std::fmin(onLeft, area - onLeft), 1e-6 * total)
                << "piece across the line, " << freeHand;
            EXPECT_TRUE(oracle::IsStrictlyValid(*piece)) << freeHand;
            left += onLeft;
        }
        EXPECT_NEAR(left, oracle::AreaLeftOf(oracle::FromPolygon(*polygon), a, b), 1e-6 * total) << freeHand;
        EXPECT_NEAR(geomtest::TotalArea(r.polygons), total, 1e-6 * total) << freeHand;
    }
    EXPECT_EQ(log.Count("Incorrect Split"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearVertexTest,
    ::testing::Values(
        // 0.0003 above a hole's corner: the cut once left one slit piece with material on both sides.
        NearCase{"TriangleWithHoleGrazed",
                 {{0, 0}, {5, 0}, {0, 4}},
                 {{{0.8f, 0.8f}, {2.6f, 0.8f}, {0.8f, 2.7f}}},
                 {18.5706092f, -11.238788f},
                 {-13.3706092f, 12.839388f},
                 3.832,
                 4.458},
        // A notch whose tip dips 5e-5 below the line: the gap between the two chords is narrower than the
        // push of a chord end, which once landed in the other chord's material ("Incorrect Split 1").
        NearCase{"NotchTipBelowTheLine",
                 {{0, 0}, {3.2f, 0}, {3.2f, 3.1f}, {0.1f, 3.1f}, {0.05f, 3.02995f}, {0, 3.1f}},
                 {},
                 {-1, 3.03f},
                 {4, 3.03f},
                 0.2205,
                 9.696},
        // Through a vertex exactly: the vertex lies on one side, and both sides are cut whole.
        NearCase{"ThroughAVertex", {{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}}, {}, {2, -1}, {2, 5}, 5, 5}));

// An exactly-on-vertex line cuts nothing off (there is nothing above y = 3): the polygon stays whole.
TEST(NearVertex, LineTouchingOnlyAVertexLeavesThePolygonWhole) {
    auto p = geomtest::Ring({{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}});
    EXPECT_TRUE(LinearSlicer::Slice(p, Pair2f(MakePoint(-1, 3), MakePoint(5, 3))).polygons.empty());
    EXPECT_TRUE(ComplexSlicer::Slice(p, PointList{MakePoint(-1, 3), MakePoint(5, 3)}).polygons.empty());
}

// Almost along an edge (a sine of 7e-5): the sliver under the line is cut off, not lost to a threshold.
TEST(NearVertex, GrazingCutTakesTheSliver) {
    auto box = geomtest::Box(0, 0, 10, 4);
    const Slice2D r = LinearSlicer::Slice(box, Pair2f(MakePoint(-1, 0.0004f), MakePoint(11, -0.0004f)));
    ASSERT_EQ(r.polygons.size(), 2u);
    const double small = std::fmin(geomtest::PieceArea(*r.polygons[0]), geomtest::PieceArea(*r.polygons[1]));
    EXPECT_NEAR(small, 0.5 * 5 * (0.0004 - 0.0008 / 12), 1e-6);
}

}  // namespace

namespace {

// Free-hand strokes whose bend lies exactly on a ring point or on an edge: two coincidences at one point.
// The cut still comes out whole and clean, with the material conserved.
TEST(NearVertex, StrokeBendingOnARingPointOrEdgeCuts) {
    const std::vector<std::vector<Vec2>> strokes = {{{2, 5}, {2, 3}, {3, -1}},   // bend on the vertex (2, 3)
                                                    {{-1, 1}, {4, 1}, {5, 3}},   // bend on the edge x = 4
                                                    {{-1, 3}, {1, 0}, {3, 3}}};  // bend on the edge y = 0
    for (const auto& points : strokes) {
        auto p = geomtest::Ring({{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}});
        PointList stroke;
        for (Vec2 v : points) stroke.push_back(MakePoint(v));
        const Slice2D r = ComplexSlicer::Slice(p, stroke);
        ASSERT_GE(r.polygons.size(), 2u) << points[1].x << "," << points[1].y;
        EXPECT_NEAR(geomtest::TotalArea(r.polygons), 10.0, 1e-5);
        for (const PolygonRef& piece : r.polygons) EXPECT_TRUE(oracle::IsStrictlyValid(*piece));
    }
}

}  // namespace

// Tests of the crossing primitive at its parallel limit and ends, the quadrant point test and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "GeometryTestUtil.h"
#include "geometry/MathHelper.h"
#include "geometry/Polygon.h"
#include "geometry/VectorList2f.h"

using geomtest::Box;

namespace {

struct CrossCase {
    const char* name;
    Vec2 sA, sB, eA, eB;
    bool crosses;
    Vec2 at;  // expected point when crossing
};

class CrossingTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossingTest, AnswersPrimitive) {
    const CrossCase& c = GetParam();
    Pair2f s(MakePoint(c.sA), MakePoint(c.sB)), e(MakePoint(c.eA), MakePoint(c.eB));
    Vector2fRef p = MathHelper::GetPointLineIntersectLine(s, e);
    EXPECT_EQ(p != nullptr, c.crosses);
    EXPECT_EQ(MathHelper::LineIntersectLine(s, e), c.crosses);
    if (p) {
        EXPECT_NEAR(p->GetX(), c.at.x, 1e-6);
        EXPECT_NEAR(p->GetY(), c.at.y, 1e-6);
        EXPECT_NE(p, s.A);  // always a new point
        EXPECT_NE(p, e.B);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrossingTest,
    ::testing::Values(
        CrossCase{"UnitCross", {-0.5f, 0}, {0.5f, 0}, {0, -0.5f}, {0, 0.5f}, true, {0, 0}},
        // Short segments cross like long ones: parallel means an angle, not an area.
        CrossCase{"TinyCross", {-0.025f, 0}, {0.025f, 0}, {0, -0.025f}, {0, 0.025f}, true, {0, 0}},
        CrossCase{"MicroCross", {0, 0}, {2e-4f, 0}, {1e-4f, -1e-4f}, {1e-4f, 1e-4f}, true, {1e-4f, 0}},
        CrossCase{"ZeroLength", {0, 0}, {0, 0}, {0, -1}, {0, 1}, false, {}},
        CrossCase{"Parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},
        // Crossing at a grazing angle is still crossing: the sides decide, not the angle.
        CrossCase{"NearlyParallelLong", {0, 0}, {10, 0}, {0, 0.0005f}, {10, -0.0004f}, true, {50.0f / 9, 0}},
        CrossCase{"Collinear", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
        CrossCase{"AtStartOfS", {0, 0}, {1, 0}, {0, -1}, {0, 1}, true, {0, 0}},
        CrossCase{"AtEndOfS", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        CrossCase{"AtEndOfE", {0, 0}, {2, 0}, {1, 1}, {1, 0}, true, {1, 0}},
        CrossCase{"PastEndOfE", {0, 0}, {2, 0}, {1, 1}, {1, 0.001f}, false, {}},
        CrossCase{"PastEndOfS", {0, 0}, {0.999f, 0}, {1, -1}, {1, 1}, false, {}},
        CrossCase{"Oblique", {0, 0}, {4, 2}, {0, 2}, {4, 0}, true, {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same pair at any scale and any angle gets the same answer, down to a sine of 3e-7.
TEST(MathHelper, CrossingIsScaleAndAngleFree) {
    for (float scale : {1e-3f, 1.0f, 1e3f}) {
        for (float sine : {3e-4f, 3e-5f, 3e-7f}) {
            const float c = std::sqrt(1 - sine * sine);
            const Vec2 sA{0, 0}, sB{2 * scale, 0}, eA{(1 - c) * scale, -sine * scale},
                eB{(1 + c) * scale, sine * scale};
            float t = -1;
            EXPECT_TRUE(MathHelper::CrossParam(sA, sB, eA, eB, t)) << scale << " " << sine;
            EXPECT_NEAR(t, 0.5f, 1e-3f) << scale;
            // Lifted clear of s by a float step, e no longer reaches it.
            EXPECT_FALSE(MathHelper::Cross(sA, sB, eA + Vec2{0, sine * scale * 1.01f},
                                           eB + Vec2{0, sine * scale * 1.01f}))
                << scale << " " << sine;
        }
    }
}

// A vertex exactly on a line lies on one side of it: of the two edges meeting there, exactly one crosses.
TEST(MathHelper, VertexOnTheLineGoesToOneSide) {
    const Vec2 a{-1, 0}, b{1, 0};
    EXPECT_EQ(MathHelper::Side(a, b, Vec2{0.3f, 0}), MathHelper::Side(a, b, Vec2{0, 1e-30f}));
    EXPECT_EQ(MathHelper::Side(a, b, Vec2{0, -1e-30f}), -1);
    const Vec2 v{0.25f, 0}, up{0, 1}, down{0.5f, -1};
    const bool first = MathHelper::Side(a, b, up) != MathHelper::Side(a, b, v);
    const bool second = MathHelper::Side(a, b, v) != MathHelper::Side(a, b, down);
    EXPECT_NE(first, second);
}

TEST(MathHelper, CrossingPointIsComputedOnFirstSegment) {
    // Same pair both ways: the point lies on the first segment given.
    Pair2f s(MakePoint(0, 0), MakePoint(3, 1)), e(MakePoint(1, -2), MakePoint(1.2f, 3));
    Vector2fRef onS = MathHelper::GetPointLineIntersectLine(s, e);
    Vector2fRef onE = MathHelper::GetPointLineIntersectLine(e, s);
    ASSERT_TRUE(onS && onE);
    EXPECT_NEAR(onS->GetY(), onS->GetX() / 3.0f, 1e-6);
    EXPECT_NEAR(onS->GetX(), onE->GetX(), 1e-5);
}

struct QuadCase {
    Vec2 vert;
    int quad;
};
class QuadTest : public ::testing::TestWithParam<QuadCase> {};
TEST_P(QuadTest, NumbersRelativeToAxis) {
    EXPECT_EQ(MathHelper::GetQuad(Vec2{1, 1}, GetParam().vert), GetParam().quad);
}
INSTANTIATE_TEST_SUITE_P(Table, QuadTest,
                         ::testing::Values(QuadCase{{1, 1}, 3}, QuadCase{{2, 2}, 3}, QuadCase{{2, 0}, 2},
                                           QuadCase{{1, 0.5f}, 2}, QuadCase{{0, 1}, 4}, QuadCase{{0, 0}, 1}));

struct InsideCase {
    const char* name;
    Vec2 point;
    bool inOutline;
    bool inPolygon;
};
class PointInPolyTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(PointInPolyTest, OutlineAndHoles) {
    // A 10 x 10 plate with a 2 x 2 hole in the middle, plus a concave notch cut into its top.
    auto plate = geomtest::Ring({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 6}, {4, 10}, {0, 10}});
    plate->AddHole(Box(4, 2, 6, 4));
    const InsideCase& c = GetParam();
    EXPECT_EQ(MathHelper::PointInPoly(c.point, plate->Points()), c.inOutline);
    EXPECT_EQ(plate->PointInPoly(c.point), c.inPolygon);
    EXPECT_EQ(plate->PointInHole(c.point) != nullptr, c.inOutline && !c.inPolygon);
}

INSTANTIATE_TEST_SUITE_P(Table, PointInPolyTest,
                         ::testing::Values(InsideCase{"Material", {1, 1}, true, true},
                                           InsideCase{"InHole", {5, 3}, true, false},
                                           InsideCase{"InNotch", {5, 9}, false, false},
                                           InsideCase{"BesideNotch", {3, 9}, true, true},
                                           InsideCase{"Left", {-1, 5}, false, false},
                                           InsideCase{"Above", {5, 11}, false, false},
                                           InsideCase{"Far", {100, -50}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathHelper, OutlineOfTwoPointsContainsNothing) {
    PointList two{MakePoint(0, 0), MakePoint(10, 10)};
    EXPECT_FALSE(MathHelper::PointInPoly(Vec2{5, 5}, two));
}

TEST(MathHelper, HoleOfHoleIsMaterialAgain) {
    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(2, 2, 8, 8);
    hole->AddHole(Box(4, 4, 6, 6));
    plate->AddHole(hole);
    EXPECT_FALSE(plate->PointInPoly(Vec2{3, 3}));
    EXPECT_TRUE(plate->PointInPoly(Vec2{5, 5}));
}

TEST(MathHelper, PolyInPolyAndCollision) {
    auto outer = Box(0, 0, 10, 10);
    auto inner = Box(2, 2, 4, 4);
    auto across = Box(8, 8, 12, 12);
    auto away = Box(20, 20, 21, 21);
    EXPECT_TRUE(MathHelper::PolyInPoly(outer->Points(), inner->Points()));
    EXPECT_FALSE(MathHelper::PolyInPoly(inner->Points(), outer->Points()));
    EXPECT_FALSE(MathHelper::PolyInPoly(outer->Points(), across->Points()));
    EXPECT_TRUE(MathHelper::PolyCollidePoly(outer->Points(), across->Points()));
    EXPECT_TRUE(MathHelper::PolyCollidePoly(outer->Points(), inner->Points()));
    EXPECT_TRUE(MathHelper::PolyCollidePoly(inner->Points(), outer->Points()));
    EXPECT_FALSE(MathHelper::PolyCollidePoly(outer->Points(), away->Points()));
    // A polygon with a hole refuses a shape that crosses that hole, but not one wholly inside it.
    outer->AddHole(Box(4, 4, 6, 6));
    EXPECT_FALSE(outer->PolyInPoly(*Box(3, 3, 5, 5)));
    EXPECT_TRUE(outer->PolyInPoly(*Box(4.5f, 4.5f, 5.5f, 5.5f)));
}

TEST(MathHelper, SelfCrossingComparesByIdentity) {
    // A closed square stroke: neighbours share points and never count.
    PointList square{MakePoint(0, 0), MakePoint(1, 0), MakePoint(1, 1), MakePoint(0, 1)};
    EXPECT_FALSE(MathHelper::SliceIntersectItself(square));
    PointList bow{MakePoint(0, 0), MakePoint(1, 1), MakePoint(1, 0), MakePoint(0, 1)};
    EXPECT_TRUE(MathHelper::SliceIntersectItself(bow));
    // Equal coordinates in different objects are different points: the segments touch and count.
    PointList touching{MakePoint(0, 0), MakePoint(2, 0), MakePoint(1, 0), MakePoint(1, 2)};
    EXPECT_TRUE(MathHelper::SliceIntersectItself(touching));
}

TEST(MathHelper, CrossingListsKeepTheirOrder) {
    auto box = Box(0, 0, 4, 4);  // edges: closing (0,4)-(0,0), bottom, right, top
    Pair2f line(MakePoint(-1, 1), MakePoint(5, 3));
    PointList onLine = MathHelper::GetListLineIntersectPoly(line, box->Points());
    ASSERT_EQ(onLine.size(), 2u);
    EXPECT_NEAR(onLine[0]->GetX(), 0.0f, 1e-6);  // closing edge first
    EXPECT_NEAR(onLine[1]->GetX(), 4.0f, 1e-6);
    PointList onEdges = MathHelper::GetListPolyIntersectSlice(box->Points(), line);
    ASSERT_EQ(onEdges.size(), 2u);
    EXPECT_NEAR(onEdges[0]->GetY(), 4.0f / 3.0f, 1e-5);

    PointList stroke{MakePoint(1, -1), MakePoint(1, 1), MakePoint(3, 1), MakePoint(3, -1)};
    Pair2f bottom(MakePoint(0, 0), MakePoint(4, 0));
    PointList onStroke = MathHelper::GetListLineIntersectSlice(bottom, stroke);
    ASSERT_EQ(onStroke.size(), 2u);
    EXPECT_NEAR(onStroke[0]->GetX(), 1.0f, 1e-6);
    EXPECT_NEAR(onStroke[1]->GetX(), 3.0f, 1e-6);
}

TEST(MathHelper, BoundsOfOutline) {
    const Rect2f empty = MathHelper::GetListBounds({});
    EXPECT_FLOAT_EQ(empty.x, 1e10f);
    EXPECT_FLOAT_EQ(empty.y, 1e10f);
    EXPECT_FLOAT_EQ(empty.width, 2e10f);
    EXPECT_FLOAT_EQ(empty.height, 2e10f);
    auto p = geomtest::Ring({{-1, 2}, {3, -4}, {5, 6}});
    p->AddHole(Box(-100, -100, 100, 100));  // holes never count
    const Rect2f r = p->GetBounds();
    EXPECT_FLOAT_EQ(r.x, -1);
    EXPECT_FLOAT_EQ(r.y, -4);
    EXPECT_FLOAT_EQ(r.width, 6);
    EXPECT_FLOAT_EQ(r.height, 10);
}

TEST(MathHelper, ReflectAngleMirrorsOnWall) {
    Vector2fRef r = MathHelper::ReflectAngle(Vector2f(1, -1), 0.0f);  // floor
    EXPECT_NEAR(r->GetX(), 1.0f, 1e-6);
    EXPECT_NEAR(r->GetY(), 1.0f, 1e-6);
}

}  // namespace

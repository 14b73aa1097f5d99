// Tests of the polygon model: orientation and area with holes, segment and triple lists, the outline walks
// and the preset and collider shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "geometry/Pair3f.h"
#include "geometry/Polygon.h"
#include "geometry/VectorList2f.h"

using geomtest::Box;
using geomtest::Ring;

namespace {

// Checks polygons as lists of shared point objects, where a change made through one owner shows
// through the others. Pointers are compared where identity matters, coordinates where points are
// computed. Normalize turns a polygon and its holes clockwise in place, and the area depends on
// that winding. The rest covers segment, triple and walk lists built from an outline, and shape
// builders checked by count and by single worked-out vertices.
TEST(Polygon, OrientationAreaAndNormalize) {
    auto plate = Box(0, 0, 10, 10);  // counter-clockwise
    auto hole = Box(2, 2, 4, 5);     // counter-clockwise
    plate->AddHole(hole);
    EXPECT_FALSE(plate->IsClockwise());
    // The hole is subtracted from the signed outline sum, so only a clockwise outline gives the material.
    EXPECT_FLOAT_EQ(plate->GetArea(), 100.0f + 6.0f);

    const Vector2fRef first = plate->Points()[0];
    plate->Normalize();
    EXPECT_TRUE(plate->IsClockwise());
    EXPECT_TRUE(hole->IsClockwise());
    EXPECT_EQ(plate->Points().back(), first);  // reversed in place, same point objects
    // Counter-clockwise, the signed sum was -100 and the hole took it to -106, reported as 106;
    // now it is 100 - 6.
    EXPECT_FLOAT_EQ(plate->GetArea(), 94.0f);
    plate->Normalize();  // already clockwise: unchanged
    EXPECT_EQ(plate->Points().back(), first);
}

TEST(Polygon, AreaSubtractsEachHoleWhateverItsWinding) {
    auto plate = Box(0, 0, 10, 10);
    // The outline is turned before the holes are added, because Normalize would turn them too and
    // ccw would lose the winding under test.
    plate->Normalize();
    auto ccw = Box(1, 1, 2, 2);
    auto cw = Box(3, 3, 5, 5);
    cw->Normalize();
    plate->AddHole(ccw);
    plate->AddHole(cw);
    EXPECT_FLOAT_EQ(plate->GetArea(), 100.0f - 1.0f - 4.0f);
}

TEST(Polygon, ConstructionSharesLists) {
    auto list = std::make_shared<PointList>(PointList{MakePoint(0, 0), MakePoint(1, 0), MakePoint(0, 1)});
    Polygon adopted(list);
    EXPECT_EQ(adopted.pointsList, list);
    // The polygon works on the caller's list itself, so this grows it from three points to four.
    adopted.AddPoint(5, 5);
    EXPECT_EQ(list->size(), 4u);

    auto box = Box(0, 0, 1, 1);
    const Vector2fRef corner = box->Points()[2];
    // The shift is written into the shared point objects, so the corner (1,1) held above becomes
    // (3,4).
    PolygonRef moved = box->ToOffset(Vector2f(2, 3));
    EXPECT_EQ(moved->pointsList, box->pointsList);  // moves the source too
    EXPECT_FLOAT_EQ(corner->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(corner->GetY(), 4.0f);
}

TEST(Polygon, ChangingAPointChangesItEverywhere) {
    auto a = Box(0, 0, 2, 2);
    auto b = Polygon::Make();
    b->AddPoints(a->Points());
    a->Points()[0]->Set(-1, -1);
    EXPECT_FLOAT_EQ(b->Points()[0]->GetX(), -1.0f);
    // The left edge of b now runs from (0,2) to (-1,-1) and is at about x = -0.03 where y = 1.9,
    // so the point lies outside it.
    EXPECT_FALSE(b->PointInPoly(Vec2{-0.5f, 1.9f}));
}

TEST(Pair2f, GetListOpenAndClosed) {
    PointList pts{MakePoint(0, 0), MakePoint(1, 0), MakePoint(1, 1)};
    const auto open = Pair2f::GetList(pts, false);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].A, pts[0]);
    EXPECT_EQ(open[1].B, pts[2]);
    const auto closed = Pair2f::GetList(pts, true);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0].A, pts[2]);  // closing segment first
    EXPECT_EQ(closed[0].B, pts[0]);
    EXPECT_EQ(closed[2].A, pts[1]);

    PointList one{MakePoint(3, 3)};
    EXPECT_TRUE(Pair2f::GetList(one, false).empty());
    // A single closed point gives one segment from it to itself, while an open list needs two
    // points to give a segment.
    const auto degenerate = Pair2f::GetList(one, true);
    ASSERT_EQ(degenerate.size(), 1u);
    EXPECT_EQ(degenerate[0].A, one[0]);
    EXPECT_EQ(degenerate[0].B, one[0]);
    EXPECT_TRUE(Pair2f::GetList({}, true).empty());
    const Pair2f zero = Pair2f::Zero();
    EXPECT_NE(zero.A, zero.B);
}

TEST(Pair3f, NeighboursWrapAndUseFirstOccurrence) {
    Vector2fRef a = MakePoint(0, 0), b = MakePoint(1, 0), c = MakePoint(1, 1);
    const auto triples = Pair3f::GetList({a, b, c}, false);
    ASSERT_EQ(triples.size(), 3u);
    EXPECT_EQ(triples[0].A, c);
    EXPECT_EQ(triples[0].C, b);
    EXPECT_EQ(triples[2].C, a);
    // b listed twice: both triples take b's first place.
    const auto repeated = Pair3f::GetList({a, b, c, b}, true);
    // Place 3 holds the second b. Its own neighbours would be c and a, but the lookup finds b at
    // place 1, so the triple gets a and c.
    EXPECT_EQ(repeated[3].A, a);
    EXPECT_EQ(repeated[3].C, c);
}

TEST(VectorList2f, SortedToPointIsStable) {
    Vector2fRef far = MakePoint(5, 0), nearA = MakePoint(1, 0), nearB = MakePoint(-1, 0),
                mid = MakePoint(0, 3);
    const PointList sorted = VectorList2f::GetListSortedToPoint({far, nearA, mid, nearB}, Vector2f(0, 0));
    EXPECT_EQ(sorted, (PointList{nearA, nearB, mid, far}));
}

TEST(VectorList2f, StartingPointByIdentity) {
    Vector2fRef a = MakePoint(0, 0), b = MakePoint(1, 0), c = MakePoint(1, 1);
    EXPECT_EQ(VectorList2f::GetListStartingPoint({a, b, c}, c), (PointList{c, a, b}));
    EXPECT_EQ(VectorList2f::GetListStartingPoint({a, b, c}, a), (PointList{a, b, c}));
    EXPECT_TRUE(VectorList2f::GetListStartingPoint({a, b, c}, MakePoint(1, 1)).empty());
}

TEST(VectorList2f, StartingIntersectLineWalksRound) {
    auto box = Box(0, 0, 4, 4);
    const PointList& pts = box->Points();
    EXPECT_TRUE(VectorList2f::GetListStartingIntersectLine(pts, Pair2f(MakePoint(10, 10), MakePoint(11, 12)))
                    .empty());

    // Crosses the bottom edge (p0-p1) and the top edge (p2-p3).
    const PointList walk =
        VectorList2f::GetListStartingIntersectLine(pts, Pair2f(MakePoint(1, -1), MakePoint(3, 5)));
    // The line meets y = 0 at x = 1.33 and y = 4 at x = 2.67. The walk holds both crossings, the
    // four corners and a closing point.
    ASSERT_EQ(walk.size(), 2u + 4u + 1u);
    EXPECT_NEAR(walk[0]->GetY(), 0.0f, 1e-6);  // bottom crossing first
    EXPECT_EQ(walk[1], pts[1]);
    EXPECT_EQ(walk[2], pts[2]);
    EXPECT_NEAR(walk[3]->GetY(), 4.0f, 1e-6);  // top crossing, in outline order
    EXPECT_EQ(walk[4], pts[3]);
    EXPECT_EQ(walk[5], pts[0]);
    EXPECT_NE(walk[6], walk[0]);  // a fresh copy of the first crossing closes it
    EXPECT_EQ(walk[6]->Get(), walk[0]->Get());

    // The stroke form: a U-stroke biting the bottom edge twice starts at its first stroke segment's crossing.
    PointList u{MakePoint(1, -1), MakePoint(1, 1), MakePoint(3, 1), MakePoint(3, -1)};
    const PointList sw = VectorList2f::GetListStartingIntersectSlice(pts, u);
    // The stroke also meets the bottom edge at x = 3, but the walk holds only the first crossing,
    // the four corners and the closing point.
    ASSERT_EQ(sw.size(), 1u + 4u + 1u);
    EXPECT_NEAR(sw[0]->GetX(), 1.0f, 1e-6);
    EXPECT_NEAR(sw.back()->GetX(), 1.0f, 1e-6);
}

TEST(Polygon, HoleQueries) {
    auto plate = Box(0, 0, 10, 10);
    auto left = Box(1, 4, 3, 6), right = Box(7, 4, 9, 6);
    plate->AddHole(left);
    plate->AddHole(right);
    Pair2f through(MakePoint(-1, 5), MakePoint(8, 5));
    EXPECT_EQ(plate->LineIntersectHoles(through), (PolygonList{left, right}));
    const PointList crossings = plate->GetListSliceIntersectPoly(through);
    // The line enters at x = 0, passes the left hole at 1 and 3, and ends inside the right one
    // after 7, which adds only one crossing.
    ASSERT_EQ(crossings.size(), 1u + 2u + 1u);  // outline first, then holes in order
    EXPECT_NEAR(crossings[0]->GetX(), 0.0f, 1e-6);
    EXPECT_NEAR(crossings[3]->GetX(), 7.0f, 1e-6);
    PointList stroke{MakePoint(5, -1), MakePoint(5, 5), MakePoint(8, 5)};
    EXPECT_TRUE(plate->SliceIntersectPoly(stroke));
    EXPECT_EQ(plate->SliceIntersectHoles(stroke), (PolygonList{right}));
    EXPECT_FALSE(plate->SliceIntersectPoly({MakePoint(5, 1), MakePoint(5, 2)}));
}

struct RoundCase {
    const char* name;
    int pointsCount;
    size_t expected;
};
class CircleTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CircleTest, VertexCount) {
    const RoundCase& c = GetParam();
    auto circle = Polygon::CreateCircle(2.0f, Vec2{1, 1}, c.pointsCount);
    EXPECT_EQ(circle->Points().size(), c.expected);
    for (const auto& p : circle->Points()) EXPECT_NEAR(std::hypot(p->GetX() - 1, p->GetY() - 1), 2.0, 1e-5);
    EXPECT_FALSE(circle->IsClockwise());
}

// 360 / 25 = 14.4 has no exact float value, and 25 steps end just short of the full turn, so one
// more vertex fits in. The steps for 16, 20, 24 and 36 are 22.5, 18, 15 and 10, which are exact.
// Counts of -1 and 0 give the same result as 25.
INSTANTIATE_TEST_SUITE_P(Table, CircleTest,
                         ::testing::Values(RoundCase{"Default", -1, 26}, RoundCase{"Zero", 0, 26},
                                           RoundCase{"TwentyFive", 25, 26}, RoundCase{"Sixteen", 16, 16},
                                           RoundCase{"Twenty", 20, 20}, RoundCase{"TwentyFour", 24, 24},
                                           RoundCase{"ThirtySix", 36, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon, DefaultCircleEndsJustShortOfFullTurn) {
    auto circle = Polygon::CreateCircle(1.0f, Vec2{}, 25);
    const Vector2fRef& last = circle->Points().back();
    const double deg = std::atan2(last->GetY(), last->GetX()) * 180.0 / M_PI + 360.0;
    EXPECT_NEAR(deg, 359.99991, 1e-3);
}

TEST(Polygon, CapsuleArcs) {
    // Vertical: 13 points on each arc at the default count, ends shifted by the half-length.
    auto vertical = Polygon::CreateCapsule(Vec2{1, 3}, 0, Vec2{}, Vec2{1, 1}, -1);
    ASSERT_EQ(vertical->Points().size(), 26u);
    // Size (1,3) gives radius 0.5 and half-length 1.5 - 0.5 = 1, so the first arc starts at (0.5,
    // 1).
    EXPECT_NEAR(vertical->Points()[0]->GetX(), 0.5f, 1e-6);
    EXPECT_NEAR(vertical->Points()[0]->GetY(), 1.0f, 1e-6);
    // The second arc begins at 13 * 14.4 = 187.2 degrees and is moved down by 1.
    EXPECT_NEAR(vertical->Points()[13]->GetY(), 0.5 * std::sin(187.2 * M_PI / 180.0) - 1.0, 1e-5);
    auto horizontal = Polygon::CreateCapsule(Vec2{4, 2}, 1, Vec2{10, 0}, Vec2{1, 1}, 25);
    ASSERT_EQ(horizontal->Points().size(), 26u);
    EXPECT_NEAR(horizontal->Points()[0]->GetX(), 11.0f, 1e-5);  // h + r*cos(-90) + offset
    EXPECT_NEAR(horizontal->Points()[0]->GetY(), -1.0f, 1e-6);
    // Direction 2 gives a polygon without points, not a null pointer.
    EXPECT_TRUE(Polygon::CreateCapsule(Vec2{1, 1}, 2, Vec2{}, Vec2{1, 1}, 25)->Points().empty());
}

TEST(Polygon, PresetsAndBox) {
    auto rect = Polygon::Create(Polygon::PolygonType::Rectangle, 2.0f);
    // A size of 2 is half the side here: 4 by 4 is 16.
    EXPECT_FLOAT_EQ(rect->GetArea(), 16.0f);
    EXPECT_FALSE(rect->IsClockwise());
    EXPECT_EQ(Polygon::Create(Polygon::PolygonType::Circle, 1.0f)->Points().size(), 26u);
    EXPECT_EQ(Polygon::Create(Polygon::PolygonType::Pentagon, 1.0f)->Points().size(), 5u);
    auto hex = Polygon::Create(Polygon::PolygonType::Hexagon, 2.0f);
    ASSERT_EQ(hex->Points().size(), 6u);
    // The first vertex sits at 1 degree, not 0: 2 * cos(1 degree) is about 1.9997, which the
    // tolerance can tell from 2.
    EXPECT_NEAR(hex->Points()[0]->GetX(), 2.0 * std::cos(M_PI / 180.0), 1e-6);
    auto box = Polygon::CreateBox(Vec2{2, 4}, Vec2{1, 0});
    EXPECT_TRUE(box->IsClockwise());
    // Size is the full extent here: 1 - 2 / 2 = 0 and 0 - 4 / 2 = -2.
    EXPECT_FLOAT_EQ(box->Points()[0]->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(box->Points()[0]->GetY(), -2.0f);
}

TEST(Polygon, PathsKeepOnlyInnerHoles) {
    LogCapture log;
    Log::SetQuiet(true);
    // The first path is the outline. The third reaches past its corner (10,10), so it is dropped
    // with a log line. The offset moves (0,0) to (1,1).
    auto p = Polygon::CreateFromPaths({{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                       {{2, 2}, {4, 2}, {4, 4}, {2, 4}},
                                       {{8, 8}, {12, 8}, {12, 12}, {8, 12}}},
                                      Vec2{1, 1});
    // Quiet mode is set through a static call and no fixture resets it here, so it is switched
    // back before the checks.
    Log::SetQuiet(false);
    EXPECT_EQ(p->holesList.size(), 1u);
    EXPECT_FLOAT_EQ(p->Points()[0]->GetX(), 1.0f);
    EXPECT_EQ(log.Count("Path is not a hole"), 1u);
}

}  // namespace

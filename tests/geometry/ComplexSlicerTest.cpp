// Tests of free-hand cuts: straight and U-shaped strokes, loops under each slice type, holes opened and
// joined, and cuts along a circle.
#include <gtest/gtest.h>

#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/ComplexSlicerExtended.h"

using geomtest::Box;
using geomtest::PieceArea;
using geomtest::TotalArea;

namespace {

PointList Stroke(const std::vector<Vec2>& pts) {
    PointList s;
    for (Vec2 v : pts) s.push_back(MakePoint(v));
    return s;
}

class ComplexSlicerTest : public geomtest::SlicerTest {};

TEST_F(ComplexSlicerTest, StraightStrokeActsLikeLinearCut) {
    auto box = Box(0, 0, 10, 4);
    const Slice2D r = ComplexSlicer::Slice(box, Stroke({{4, -1}, {4.5f, 1}, {5, 3}, {5.5f, 5}}));
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
    for (const auto& p : r.polygons) EXPECT_TRUE(geomtest::IsSimple(*p));
    // Collisions: entry crossing, the two stroke points inside, exit crossing.
    EXPECT_EQ(r.collisions.size(), 4u);
}

TEST_F(ComplexSlicerTest, UStrokeThroughBottomEdgeCutsNotch) {
    auto box = Box(0, 0, 10, 4);
    const Slice2D r = ComplexSlicer::Slice(box, Stroke({{3, -1}, {3, 2}, {7, 2}, {7, -1}}));
    ASSERT_EQ(r.polygons.size(), 2u);
    double notch = std::min(PieceArea(*r.polygons[0]), PieceArea(*r.polygons[1]));
    EXPECT_NEAR(notch, 4.0 * 2.0, 1e-3);
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
    for (const auto& p : r.polygons) EXPECT_TRUE(geomtest::IsSimple(*p));
}

struct StrokeCase {
    const char* name;
    std::vector<Vec2> stroke;
};
class ComplexMissTest : public ComplexSlicerTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(ComplexMissTest, LeavesObjectWhole) {
    auto box = Box(0, 0, 10, 4);
    EXPECT_TRUE(ComplexSlicer::Slice(box, Stroke(GetParam().stroke)).polygons.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComplexMissTest,
    ::testing::Values(StrokeCase{"EndsInside", {{5, -1}, {5, 1}, {6, 2}}}, StrokeCase{"OnePoint", {{5, 2}}},
                      StrokeCase{"Outside", {{-3, -1}, {-2, 5}, {-1, 9}}},
                      // Crosses its own earlier segment inside the plank before leaving it.
                      StrokeCase{"CrossesItself", {{-1, 1}, {6, 3}, {6, 1}, {3, 3}, {11, 3.5f}}},
                      StrokeCase{"WhollyInside", {{2, 1}, {3, 2}, {4, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComplexSlicerTest, SegmentCrossingThreeTimesIsRefused) {
    // A comb whose teeth one stroke segment crosses three times.
    auto comb = geomtest::Ring({{0, 0}, {10, 0}, {10, 4}, {8, 4}, {8, 1}, {6, 1}, {6, 4}, {0, 4}});
    const Slice2D r = ComplexSlicer::SingleSlice(comb, Stroke({{-1, 3}, {11, 3}}));
    EXPECT_TRUE(r.polygons.empty());
}

TEST_F(ComplexSlicerTest, FourCrossingsGiveTwoPortions) {
    auto box = Box(0, 0, 10, 4);
    // Down through the box, out at the bottom, back up and out at the top.
    const Slice2D r = ComplexSlicer::Slice(box, Stroke({{2, 5}, {2, -1}, {8, -1}, {8, 5}}));
    ASSERT_EQ(r.polygons.size(), 3u);
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
}

TEST_F(ComplexSlicerTest, WanderingStrokeKeepsPiecesSimple) {
    // The stroke runs right, doubles back left and leaves through the top: its exit lies nearer its first
    // inside point than its last, so the inside points are ordered by the stroke, not by distance.
    auto box = Box(0, 0, 10, 4);
    const Slice2D r = ComplexSlicer::Slice(box, Stroke({{-1, 1}, {6, 1.5f}, {0.5f, 3}, {7, 5}}));
    ASSERT_EQ(r.polygons.size(), 2u);
    for (const auto& p : r.polygons) EXPECT_TRUE(geomtest::IsSimple(*p));
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
}

TEST_F(ComplexSlicerTest, EdgeCrossedThreeTimesIsRefused) {
    // From inside the hole the stroke zigzags over the hole's top edge three times, then leaves the plate.
    auto plate = Box(0, 0, 10, 10);
    plate->AddHole(Box(3, 3, 7, 5));
    const PointList zigzag = Stroke({{4, 4}, {4.5f, 6}, {5, 4.5f}, {5.5f, 6}, {6, 11}});
    EXPECT_TRUE(ComplexSlicer::SingleSlice(plate, zigzag).polygons.empty());
}

PointList Loop() {
    // Enters nowhere: a stroke inside the plank that crosses itself, closing a square loop.
    return Stroke({{2, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 0.5f}});
}

TEST_F(ComplexSlicerTest, LoopWithSliceHolePunchesHole) {
    auto plank = Box(0, 0, 10, 4);
    const Slice2D r = ComplexSlicer::Slice(plank, Loop(), {.complexSliceType = SliceType::SliceHole});
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0], plank);
    ASSERT_EQ(plank->holesList.size(), 1u);
    EXPECT_NEAR(PieceArea(*plank), 40.0 - 2.0 * 2.0, 1e-3);
    EXPECT_FALSE(plank->PointInPoly(Vec2{4, 2}));
}

TEST_F(ComplexSlicerTest, LoopWithFillSlicedHoleAlsoGivesPiece) {
    auto plank = Box(0, 0, 10, 4);
    auto small = Box(3.5f, 1.5f, 4.5f, 2.5f);
    plank->AddHole(small);
    const Slice2D r = ComplexSlicer::Slice(plank, Loop(), {.complexSliceType = SliceType::FillSlicedHole});
    ASSERT_EQ(r.polygons.size(), 2u);
    const Polygon& loop = *r.polygons[1];
    EXPECT_EQ(plank->holesList.back(), r.polygons[1]);
    EXPECT_EQ(loop.holesList, (PolygonList{small}));  // the hole inside the loop moved into it
    EXPECT_NEAR(PieceArea(loop), 4.0 - 1.0, 1e-3);
    EXPECT_NEAR(PieceArea(*plank), 40.0 - 4.0, 1e-3);
}

TEST_F(ComplexSlicerTest, LoopWithRegularIsIgnored) {
    auto plank = Box(0, 0, 10, 4);
    EXPECT_TRUE(
        ComplexSlicer::Slice(plank, Loop(), {.complexSliceType = SliceType::Regular}).polygons.empty());
    EXPECT_TRUE(plank->holesList.empty());
}

TEST_F(ComplexSlicerTest, StrokeOpensHole) {
    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(4, 4, 6, 6);
    plate->AddHole(hole);
    const Slice2D r = ComplexSlicer::Slice(plate, Stroke({{5, -1}, {5.2f, 2}, {5, 5}}));
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_TRUE(r.polygons[0]->holesList.empty());
    EXPECT_NEAR(PieceArea(*r.polygons[0]), 96.0, 1e-3);
    EXPECT_FALSE(r.polygons[0]->PointInPoly(Vec2{5, 5}));
}

TEST_F(ComplexSlicerTest, StrokeJoinsTwoHoles) {
    auto plate = Box(0, 0, 10, 10);
    auto left = Box(1, 4, 3, 6), right = Box(7, 4, 9, 6);
    plate->AddHole(left);
    plate->AddHole(right);
    const Slice2D r = ComplexSlicer::Slice(plate, Stroke({{2, 5}, {5, 6}, {8, 5}}));
    ASSERT_EQ(r.polygons.size(), 1u);
    ASSERT_EQ(r.polygons[0]->holesList.size(), 1u);
    EXPECT_NEAR(PieceArea(*r.polygons[0]), 92.0, 1e-3);
}

TEST_F(ComplexSlicerTest, BiteFromHoleDependsOnSliceType) {
    auto make = [] {
        auto plate = Box(0, 0, 10, 10);
        plate->AddHole(Box(4, 4, 6, 6));
        return plate;
    };
    // Leaves the hole through its top edge, runs round its top-right corner and re-enters through its
    // right edge: the bite is 2.2 x 2 less the 1.2 x 1 of the hole it overlaps.
    const auto bite = [] { return Stroke({{4.8f, 5}, {4.8f, 7}, {7, 7}, {7, 5}, {5.5f, 5}}); };
    EXPECT_TRUE(
        ComplexSlicer::Slice(make(), bite(), {.complexSliceType = SliceType::Regular}).polygons.empty());

    auto plate = make();
    Slice2D r = ComplexSlicer::Slice(plate, bite(), {.complexSliceType = SliceType::SliceHole});
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_NEAR(PieceArea(*r.polygons[0]), 100.0 - 4.0 - 3.2, 1e-3);  // the hole grew by the bite

    r = ComplexSlicer::Slice(make(), bite(), {.complexSliceType = SliceType::FillSlicedHole});
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_NEAR(PieceArea(*r.polygons[0]), 3.2, 1e-3);  // the bitten-off material
    EXPECT_NEAR(TotalArea(r.polygons), 96.0, 1e-3);
}

TEST_F(ComplexSlicerTest, CircleOverEdgeBitesNotch) {
    auto plank = Box(0, 0, 10, 4);
    auto circle = Polygon::CreateCircle(1.0f, Vec2{5, 4.3f}, 32);
    // Shape cuts always punch and bite, whatever free-hand type is asked for.
    const Slice2D r = ComplexSlicerExtended::Slice(plank, circle, {.complexSliceType = SliceType::Regular});
    ASSERT_EQ(r.polygons.size(), 2u);
    const PolygonRef& notch =
        PieceArea(*r.polygons[0]) < PieceArea(*r.polygons[1]) ? r.polygons[0] : r.polygons[1];
    // The circular segment below the plank's top edge: between a third and a half of the circle.
    EXPECT_GT(PieceArea(*notch), PieceArea(*circle) * 0.3);
    EXPECT_LT(PieceArea(*notch), PieceArea(*circle) * 0.5);
    const Rect2f b = notch->GetBounds();
    EXPECT_GT(b.y, 3.3f - 1e-3f);
    EXPECT_LT(b.y + b.height, 4.0f + 1e-3f);
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
}

TEST_F(ComplexSlicerTest, CircleInsideMakesHoleAndAroundKeepsPlank) {
    auto plank = Box(0, 0, 10, 4);
    const Slice2D inside = ComplexSlicerExtended::Slice(plank, Polygon::CreateCircle(1.0f, Vec2{5, 2}, -1));
    ASSERT_EQ(inside.polygons.size(), 1u);
    EXPECT_EQ(plank->holesList.size(), 1u);

    auto small = Box(0, 0, 1, 1);
    const Slice2D around = ComplexSlicerExtended::Slice(small, Polygon::CreateCircle(5.0f, Vec2{}, -1));
    ASSERT_EQ(around.polygons.size(), 1u);
    EXPECT_EQ(around.polygons[0], small);
    EXPECT_TRUE(small->holesList.empty());
}

TEST_F(ComplexSlicerTest, ShapeCutErrorsAreLogged) {
    // Every corner of the square lies in the material of a V-notched plank, yet its top edge runs across
    // the notch.
    auto plank = geomtest::Ring({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    auto shape = geomtest::Ring({{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 3.2f}, {0.5f, 3.2f}});
    const Slice2D r = ComplexSlicerExtended::Slice(plank, shape);
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(log.Count("Cleavix: Starting Point Error In PolygonSlice"), 1u);
}

TEST(ComplexSlicerExtended, CreateSliceRefusesShortAndCrossing) {
    auto ok = std::make_shared<PointList>(PointList{MakePoint(0, 0), MakePoint(1, 0), MakePoint(1, 1)});
    PolygonRef p = ComplexSlicerExtended::CreateSlice(ok);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pointsList, ok);
    EXPECT_FALSE(ComplexSlicerExtended::CreateSlice(
        std::make_shared<PointList>(PointList{MakePoint(0, 0), MakePoint(1, 0)})));
    EXPECT_FALSE(ComplexSlicerExtended::CreateSlice(std::make_shared<PointList>(
        PointList{MakePoint(0, 0), MakePoint(1, 1), MakePoint(1, 0), MakePoint(0, 1)})));
}

}  // namespace

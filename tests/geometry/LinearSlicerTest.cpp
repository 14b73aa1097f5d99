// Tests of straight cuts: boxes, a plate with a hole (open, split, join), cuts through a point, explosions.
#include <gtest/gtest.h>

#include <utility>

#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "geometry/LinearSlicer.h"
#include "geometry/LinearSlicerExtended.h"

using geomtest::Box;
using geomtest::Contains;
using geomtest::PieceArea;
using geomtest::TotalArea;

namespace {

// Cuts small polygons of known area with straight chords and checks the pieces by count, area,
// holes and the identity of shared points. The plain cases go through Cut to LinearSlicer::Slice;
// others call narrower slicers directly, or LinearSlicerExtended, which takes a point or a random
// source in place of a chord. An empty polygon list means that nothing was cut.
class LinearSlicerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
};

Slice2D Cut(const PolygonRef& p, Vec2 a, Vec2 b) {
    return LinearSlicer::Slice(p, Pair2f(MakePoint(a), MakePoint(b)));
}

TEST_F(LinearSlicerTest, BoxSplitsInTwoSharingCrossings) {
    auto box = Box(0, 0, 10, 4);
    const Slice2D r = Cut(box, {3, -1}, {6, 5});
    ASSERT_EQ(r.polygons.size(), 2u);
    // The reversal turns the corner order into (0,4), (10,4), (10,0), (0,0). Points 0 and 2 are
    // then opposite corners with the cut between them, which the corner check below relies on.
    EXPECT_TRUE(box->IsClockwise());  // normalized in place
    ASSERT_EQ(r.collisions.size(), 2u);
    EXPECT_NEAR(r.collisions[0]->GetY(), 0.0f, 1e-6);  // stroke order: entry first
    EXPECT_NEAR(r.collisions[1]->GetY(), 4.0f, 1e-6);
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
    // Each piece holds one crossing object of its own cut, shared with the other piece.
    int shared = 0;
    for (const auto& p : r.polygons[0]->Points()) shared += Contains(r.polygons[1]->Points(), p) ? 1 : 0;
    EXPECT_EQ(shared, 2);
    // Untouched corners are the box's own points.
    for (const auto& piece : r.polygons)
        EXPECT_TRUE(Contains(piece->Points(), box->Points()[0]) ||
                    Contains(piece->Points(), box->Points()[2]));
    for (const auto& piece : r.polygons) EXPECT_TRUE(piece->IsClockwise());
}

struct MissCase {
    const char* name;
    Vec2 a, b;
};
class LinearMissTest : public LinearSlicerTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(LinearMissTest, LeavesObjectWhole) {
    auto box = Box(0, 0, 10, 4);
    const Slice2D r = Cut(box, GetParam().a, GetParam().b);
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(box->Points().size(), 4u);
}

// EndsInside and StartsInside cross the outline once, and one crossing cannot divide a plain box.
// Outside stays at x below 0. AlongAnEdge runs on y = 0, where both bottom corners take the same
// side as the top ones, so no edge changes sides.
INSTANTIATE_TEST_SUITE_P(Table, LinearMissTest,
                         ::testing::Values(MissCase{"EndsInside", {5, -1}, {5, 2}},
                                           MissCase{"Outside", {-5, -1}, {-1, 8}},
                                           MissCase{"StartsInside", {5, 2}, {5, 6}},
                                           MissCase{"AlongAnEdge", {-1, 0}, {11, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tiny debris stays whole by its size, whatever the crossings say; just above the size it is cut.
TEST_F(LinearSlicerTest, SizeRuleKeepsTinyPiecesWhole) {
    // The chord scales with the box and crosses bottom and top at both sizes, so only the size
    // limit can explain the different counts.
    for (const auto& [side, pieces] : {std::pair{0.04f, 0u}, std::pair{0.06f, 2u}}) {
        auto box = Box(0, 0, side, side);
        EXPECT_EQ(Cut(box, {side / 2, -side}, {side / 3, 2 * side}).polygons.size(), pieces) << side;
    }
}

TEST_F(LinearSlicerTest, PlateWithHoleFourCrossingsTwoPieces) {
    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(4, 4, 6, 6);
    plate->AddHole(hole);
    // Crossings lie at y = 0, 4, 6 and 10. The hole's border is split between the two outlines, so
    // no hole is left and each piece has (100 - 4) / 2 = 48.
    const Slice2D r = Cut(plate, {5, -1}, {5, 11});
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_EQ(r.collisions.size(), 4u);
    for (const auto& p : r.polygons) {
        EXPECT_TRUE(p->holesList.empty());
        EXPECT_TRUE(geomtest::IsSimple(*p));
        EXPECT_NEAR(PieceArea(*p), 48.0, 1e-3);
    }
}

TEST_F(LinearSlicerTest, CutFromOutsideIntoHoleOpensIt) {
    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(4, 4, 6, 6);
    auto other = Box(1, 1, 2, 2);
    plate->AddHole(hole);
    plate->AddHole(other);
    const Slice2D r = Cut(plate, {5, -1}, {5, 5});
    ASSERT_EQ(r.polygons.size(), 1u);
    const Polygon& piece = *r.polygons[0];
    EXPECT_EQ(piece.holesList, (PolygonList{other}));  // the opened hole is now part of the outline
    // The outline walk starts at its crossing (5,0), passes four corners and returns; the hole
    // walk does the same from (5,4). That gives 12 points joined by a slit of no width, which is
    // why the area stays at 95.
    EXPECT_EQ(piece.Points().size(), (1u + 4u + 1u) + (1u + 4u + 1u));  // two walks, each crossing twice
    EXPECT_NEAR(PieceArea(piece), 100.0 - 4.0 - 1.0, 1e-3);
    EXPECT_FALSE(piece.PointInPoly(Vec2{5, 5}));
    EXPECT_TRUE(piece.PointInPoly(Vec2{3, 5}));
}

TEST_F(LinearSlicerTest, CutBetweenTwoHolesJoinsThem) {
    auto plate = Box(0, 0, 10, 10);
    auto left = Box(1, 4, 3, 6), right = Box(7, 4, 9, 6), far = Box(4, 8, 5, 9);
    plate->AddHole(left);
    plate->AddHole(right);
    plate->AddHole(far);
    // Both ends lie in holes and the outline is not crossed, so one piece remains. The chord meets
    // x = 3 and x = 7, and the two holes become one, placed after the untouched hole.
    const Slice2D r = Cut(plate, {2, 5}, {8, 5});
    ASSERT_EQ(r.polygons.size(), 1u);
    const Polygon& piece = *r.polygons[0];
    EXPECT_EQ(piece.pointsList, plate->pointsList);  // the outline list itself
    ASSERT_EQ(piece.holesList.size(), 2u);
    EXPECT_EQ(piece.holesList[0], far);
    EXPECT_FALSE(piece.PointInPoly(Vec2{2, 5}));
    EXPECT_TRUE(piece.PointInPoly(Vec2{5, 7}));
    EXPECT_NEAR(PieceArea(piece), 100.0 - 4 - 4 - 1, 1e-3);
}

TEST_F(LinearSlicerTest, ChordLeavingAndReenteringOneHoleCutsOffMaterial) {
    // A U-shaped hole: the chord across its arms cuts off the material between them.
    auto plate = Box(0, 0, 20, 20);
    auto u = geomtest::Ring({{4, 4}, {16, 4}, {16, 14}, {12, 14}, {12, 8}, {8, 8}, {8, 14}, {4, 14}});
    plate->AddHole(u);
    // The chord leaves the left arm at x = 8 and enters the right arm at x = 12. Below it the
    // strip between the arms reaches down to y = 8, so 4 by 3 comes free; the rest keeps the
    // plate's outline.
    const Slice2D r = Cut(plate, {6, 11}, {14, 11});
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_NEAR(PieceArea(*r.polygons[0]), 4.0 * 3.0, 1e-3);  // smaller loop first
    EXPECT_EQ(r.polygons[1]->pointsList, plate->pointsList);
    EXPECT_NEAR(TotalArea(r.polygons), PieceArea(*plate), 1e-3);
}

TEST_F(LinearSlicerTest, SingleSliceReportsChordEndInMaterial) {
    auto box = Box(0, 0, 10, 4);
    // (5,2) lies in material, so the chord has only one crossing; the call logs this and returns
    // no pieces.
    const Slice2D r = LinearSlicer::SingleSlice(box, Pair2f(MakePoint(5, 2), MakePoint(5, 6)));
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(log.Count("Cleavix: Incorrect Split 1: When it Happens"), 1u);

    auto plate = Box(0, 0, 10, 10);
    auto hole = Box(4, 4, 6, 6);
    plate->AddHole(hole);
    // Calling the narrower slicers directly shows what they refuse: a chord that runs through a
    // hole, then a join whose two holes are the same one.
    EXPECT_TRUE(
        LinearSlicer::SliceWithoutHoles(plate, Pair2f(MakePoint(5, -1), MakePoint(5, 11))).polygons.empty());
    EXPECT_EQ(log.Count("Cleavix: Slice Intersect Holes (Point Slicer?)"), 1u);
    EXPECT_TRUE(
        LinearSlicer::SliceWithTwoHoles(plate, Pair2f(MakePoint(5, 4.5f), MakePoint(5, 5.5f)), hole, hole)
            .polygons.empty());
    EXPECT_EQ(log.Count("Cleavix: Incorrect Split 2: Cannot Split Into Same Hole"), 1u);
}

TEST_F(LinearSlicerTest, SliceFromPointCutsThroughIt) {
    auto box = Box(0, 0, 10, 4);
    EXPECT_TRUE(LinearSlicerExtended::SliceFromPoint(box, Vector2f(20, 2), 0.3f).polygons.empty());
    const Slice2D r = LinearSlicerExtended::SliceFromPoint(box, Vector2f(3, 2), 1.5707964f);
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_TRUE(r.collisions.empty());
    for (const auto& p : r.polygons) {
        // The cut is the vertical through x = 3: every piece point sits left or right of it.
        const Rect2f b = p->GetBounds();
        EXPECT_TRUE(std::abs(b.x + b.width - 3.0f) < 1e-3 || std::abs(b.x - 3.0f) < 1e-3);
    }
    EXPECT_NEAR(TotalArea(r.polygons), 40.0, 1e-3);
}

struct ExplodeCase {
    int pieces;
    uint64_t seed;
};
class ExplodeTest : public LinearSlicerTest, public ::testing::WithParamInterface<ExplodeCase> {};

// With a target of 15 the last pass begins with at most 14 pieces and at most doubles them to 28,
// below 30. With a target of 1 the two limits leave exactly one piece.
TEST_P(ExplodeTest, StopsOnceEnoughPieces) {
    const ExplodeCase& c = GetParam();
    auto plank = Box(-3, -0.5f, 3, 0.5f);
    Random random(c.seed);
    const Slice2D r = LinearSlicerExtended::Explode(plank, random, c.pieces);
    ASSERT_GE(static_cast<int>(r.polygons.size()), c.pieces);
    // The last pass started below the target; each piece splits in at most two per pass.
    EXPECT_LT(static_cast<int>(r.polygons.size()), 2 * c.pieces);
    EXPECT_NEAR(TotalArea(r.polygons), 6.0, 6.0 * 1e-4);
    for (const auto& p : r.polygons) EXPECT_TRUE(geomtest::IsSimple(*p));
}

INSTANTIATE_TEST_SUITE_P(Table, ExplodeTest,
                         ::testing::Values(ExplodeCase{15, 1}, ExplodeCase{15, 7}, ExplodeCase{4, 3},
                                           ExplodeCase{1, 5}));

TEST_F(LinearSlicerTest, PointExplodeNeedsPointInside) {
    auto plank = Box(-3, -0.5f, 3, 0.5f);
    Random random(2);
    EXPECT_TRUE(LinearSlicerExtended::PointExplode(plank, Vector2f(10, 10), random).polygons.empty());
    EXPECT_GE(LinearSlicerExtended::PointExplode(plank, Vector2f(0, 0), random).polygons.size(), 15u);
}

TEST(Slice2D, RemovePolygonByIdentity) {
    Slice2D r = Slice2D::Create();
    auto a = Box(0, 0, 1, 1), b = Box(0, 0, 1, 1);
    r.AddPolygon(a);
    r.AddPolygon(a);
    // b has the same coordinates as a but is another object, so it is not found. Removing a takes
    // out one entry and leaves its duplicate.
    EXPECT_FALSE(r.RemovePolygon(b));
    EXPECT_TRUE(r.RemovePolygon(a));
    EXPECT_EQ(r.polygons.size(), 1u);
}

}  // namespace

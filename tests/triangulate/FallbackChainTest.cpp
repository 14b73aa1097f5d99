// The triangulation chain: which step answers, and the ear clipper's triangles on their own.
#include <gtest/gtest.h>

#include <cmath>

#include "triangulate/EarClipper.h"
#include "triangulate/FallbackChain.h"

namespace {

using Rings = std::vector<std::vector<tri::Point>>;
using Step = tri::ChainResult::Step;

// Area covered, with every triangle required counter-clockwise.
double CoveredArea(const Rings& rings, const std::vector<int>& triangles) {
    // Triangle indices count through all rings end to end, so the points are joined in ring order:
    // with kSquare and kHole, index 4 is the hole's first point.
    std::vector<tri::Point> pts;
    for (const auto& r : rings) pts.insert(pts.end(), r.begin(), r.end());
    double area = 0;
    // Comparing t + 2 with the size keeps the unsigned arithmetic from wrapping on an empty list,
    // which then gives area 0.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const tri::Point a = pts[triangles[t]], b = pts[triangles[t + 1]], c = pts[triangles[t + 2]];
        // The cross product is twice the signed area. Zero passes the check, so flat triangles are
        // allowed, while a clockwise one fails and also lowers the sum.
        const double cross = (b - a).Cross(c - a);
        EXPECT_GE(cross, 0) << "triangle " << t / 3 << " is clockwise";
        area += cross / 2;
    }
    return area;
}

const std::vector<tri::Point> kL{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
const std::vector<tri::Point> kSquare{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
// Wound clockwise, opposite to kSquare. It cuts 4 out of 36, hence the 32 expected below.
const std::vector<tri::Point> kHole{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

struct ClipCase {
    const char* name;
    Rings rings;
    double area;
};
class EarClipTest : public ::testing::TestWithParam<ClipCase> {};

// Either winding in, counter-clockwise out, tiling the region (a flipped ring cuts outside the material).
TEST_P(EarClipTest, TilesTheRegionCounterClockwise) {
    const ClipCase& c = GetParam();
    const std::vector<int> t = tri::EarClipper::Triangulate(c.rings);
    size_t points = 0;
    for (const auto& r : c.rings) points += r.size();
    // A simple ring of n points gives n - 2 triangles, and each hole adds two more because the
    // bridge to it repeats two points. The L gives 6 - 2 = 4, the square with one hole 8 - 2 + 2 =
    // 8.
    EXPECT_EQ(t.size() / 3, points - 2 + 2 * (c.rings.size() - 1));
    EXPECT_NEAR(CoveredArea(c.rings, t), c.area, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EarClipTest,
    ::testing::Values(ClipCase{"L", {kL}, 7}, ClipCase{"LClockwise", {{kL.rbegin(), kL.rend()}}, 7},
                      ClipCase{"SquareWithHole", {kSquare, kHole}, 32},
                      ClipCase{"BothCounterClockwise", {kSquare, {kHole.rbegin(), kHole.rend()}}, 32},
                      ClipCase{"TwoHoles",
                               {kSquare,
                                {{-2.5, -0.5}, {-2.5, 0.5}, {-1.5, 0.5}, {-1.5, -0.5}},
                                {{1.5, -0.5}, {1.5, 0.5}, {2.5, 0.5}, {2.5, -0.5}}},
                               34}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EarClipStep, ClipRingOfTooFewPointsGivesNothing) {
    EXPECT_TRUE(tri::EarClipper::ClipRing(kL, {0, 1}).empty());
    // The vectors are compared exactly, so the starting corner matters too: {0, 1, 2} is the same
    // triangle but would fail.
    EXPECT_EQ(tri::EarClipper::ClipRing(kL, {0, 1, 2}), (std::vector<int>{2, 0, 1}));
}

struct ChainCase {
    const char* name;
    Rings rings;
    Step step;
    double area;  // NaN: not checked
};
class ChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainTest, FirstStepThatAnswersCoversTheRegion) {
    const ChainCase& c = GetParam();
    const tri::ChainResult r = tri::Triangulate(c.rings);
    EXPECT_EQ(r.step, c.step);
    // Crossing rings have no one area; there only the count of triangles is sure.
    if (std::isnan(c.area))
        EXPECT_FALSE(r.triangles.empty());
    else
        EXPECT_NEAR(CoveredArea(c.rings, r.triangles), c.area, 1e-9);
    // The sweep's error must be kept whenever a later step answers, and also when none does.
    EXPECT_EQ(r.sweepError.empty(), c.step == Step::Sweep);
}

const double kNaN = std::nan("");

// The clean-up case loses its NaN point and leaves a 2 by 2 square. Its area is measured on the
// uncleaned rings, so the indices must still refer to the input as given; a triangle using the NaN
// point would make the sum NaN and fail.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ChainTest,
    ::testing::Values(
        ChainCase{"Clean", {kSquare, kHole}, Step::Sweep, 32},
        ChainCase{"NonFinitePoint", {{{0, 0}, {2, 0}, {kNaN, 1}, {2, 2}, {0, 2}}}, Step::CleanedSweep, 4},
        ChainCase{
            "HoleCrossesOutline", {kSquare, {{2, -1}, {2, 1}, {4, 1}, {4, -1}}}, Step::EarClipping, kNaN},
        ChainCase{"OutlineWithoutArea", {{{0, 0}, {1, 0}, {2, 0}}}, Step::Nothing, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

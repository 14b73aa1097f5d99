// The short way for small single rings against the general builder: the same triangles on simple
// rings, and every ring it must not judge (touching, folding back, repeated points, too large, holes)
// left to the general builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "triangulate/DelaunayBuilder.h"
#include "triangulate/RingSet.h"
#include "triangulate/SmallRing.h"

using tri::Point;

namespace {

using Canon = std::vector<std::array<int, 3>>;

// Triangles as a sorted set, each rotated to start at its smallest index.
Canon Canonical(const std::vector<tri::Triangle>& ts) {
    Canon out;
    for (const auto& t : ts) {
        std::array<int, 3> q{t.a, t.b, t.c};
        std::rotate(q.begin(), std::min_element(q.begin(), q.end()), q.end());
        out.push_back(q);
    }
    std::sort(out.begin(), out.end());
    return out;
}

tri::RingSet SetOf(const std::vector<std::vector<Point>>& rings) {
    tri::RingSet set;
    for (const auto& r : rings) set.AddRing(r);
    return set;
}

// A random star of n points (radius per point at evenly spaced angles; no four on one circle, where
// either diagonal would do), or a corner with straight-on points along both sides; sometimes
// clockwise, sometimes written closed.
std::vector<Point> RandomStar(std::mt19937& rng, int n) {
    std::vector<Point> ring;
    std::uniform_real_distribution<double> radius(2, 5);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = radius(rng);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (rng() % 4 == 0) {
        ring = {{0, 0},   {3, 0},  {7, 0}, {radius(rng) + 4, radius(rng)}, {radius(rng), radius(rng) + 3},
                {0, 4.7}, {0, 2.2}};
    }
    if (rng() % 2) std::reverse(ring.begin(), ring.end());
    if (rng() % 4 == 0) ring.push_back(ring.front());
    return ring;
}

TEST(SmallRing, GivesTheGeneralBuildersTriangles) {
    std::mt19937 rng(15);
    int taken = 0;
    for (int round = 0; round < 600; ++round) {
        const int n = 3 + static_cast<int>(rng() % (tri::kSmallRingMax - 2));
        const std::vector<std::vector<Point>> rings{RandomStar(rng, n)};
        const tri::RingSet set = SetOf(rings);
        std::vector<tri::Triangle> small;
        if (!tri::TriangulateSmallRing(set, small)) continue;
        ++taken;
        tri::DelaunayBuilder builder;
        std::vector<tri::Triangle> general;
        std::string error;
        ASSERT_TRUE(builder.Prepare(set, error) && builder.Run(error) &&
                    builder.CollectInside(general, error))
            << error;
        ASSERT_EQ(Canonical(small), Canonical(general)) << "round " << round << ", " << n << " points";
        for (const auto& t : small) {  // counter-clockwise, as the general builder gives them
            const Point &a = set.points[t.a], &b = set.points[t.b], &c = set.points[t.c];
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
        }
    }
    EXPECT_GT(taken, 500);
}

struct Declined {
    const char* name;
    std::vector<std::vector<Point>> rings;
};

class SmallRingDeclines : public ::testing::TestWithParam<Declined> {};

TEST_P(SmallRingDeclines, LeavesItToTheGeneralBuilder) {
    const tri::RingSet set = SetOf(GetParam().rings);
    std::vector<tri::Triangle> out;
    EXPECT_FALSE(tri::TriangulateSmallRing(set, out));
    EXPECT_TRUE(out.empty());
}

std::vector<Point> Circle(int n) {
    std::vector<Point> r;
    for (int i = 0; i < n; ++i) r.push_back({std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)});
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallRingDeclines,
    ::testing::Values(Declined{"Bowtie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
                      Declined{"TouchesItselfAtAPoint", {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}}},
                      Declined{"VertexOnAnotherEdge", {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}}},
                      Declined{"FoldsBack", {{{0, 0}, {4, 0}, {2, 0}, {2, 3}}}},
                      Declined{"AllOnALine", {{{0, 0}, {1, 1}, {2, 2}}}},
                      Declined{"TooMany", {Circle(tri::kSmallRingMax + 1)}},
                      Declined{"WithAHole", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

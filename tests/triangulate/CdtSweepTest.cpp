// Tests of the sweep-line constrained Delaunay triangulator: invalid input, seeded random polygons,
// and the external fixtures. Fixtures: earcut (github.com/mapbox/earcut, ISC licence) and poly2tri
// (github.com/jhasse/poly2tri, BSD-3-Clause licence), kept with their licences in shared/testdata.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PolygonFixture.h"
#include "TriangulationCheck.h"
#include "triangulate/CdtSweep.h"
#include "triangulate/Predicates.h"

using tri::Point;

namespace {

// Feeds polygons with holes and free points to the sweep triangulator and checks what comes back.
// The exact predicates come first, then tables of input that must be refused with a given reason
// or accepted, then seeded random shapes and fixture files. In a PolygonInput the first ring is
// the outline, further rings are holes, and the free points follow. Accepted results go through
// TriangulationCheck::Verify, which answers with an empty string when the result holds.
tri::Result TriangulateInput(const PolygonInput& in) {
    return PolygonFixture::MakeTriangulator(in).Triangulate();
}

std::vector<Point> Box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Point> Reversed(std::vector<Point> r) {
    std::reverse(r.begin(), r.end());
    return r;
}

// ---- Predicates ----

TEST(Predicates, OrientIsExactNearCollinear) {
    // Points a tiny step off a line of slope 1 far from the origin: naive doubles get the sign wrong.
    const Point a{0.5, 0.5}, b{12.0, 12.0}, c{24.0, 24.0};
    EXPECT_EQ(tri::Predicates::Orient(a, b, c), 0);
    // One step to the next double is 2^-48 at 24. Moving c up by it puts it left of the line from
    // a to b, a turn of +1; moving it down gives -1. A tolerance inside Orient would return 0 for
    // both.
    const Point c2{24.0, std::nextafter(24.0, 25.0)};
    EXPECT_EQ(tri::Predicates::Orient(a, b, c2), 1);
    const Point c3{24.0, std::nextafter(24.0, 23.0)};
    EXPECT_EQ(tri::Predicates::Orient(a, b, c3), -1);
    for (int i = 0; i < 64; ++i) {
        // Steps through neighbouring doubles, 2^-53 apart from 0.5 up. The two points mirror each
        // other across the diagonal on which b and c lie, so their signs must be opposite, or both
        // 0 for i = 0.
        const double x = 0.5 + std::ldexp(static_cast<double>(i), -53);
        EXPECT_EQ(tri::Predicates::Orient({x, 0.5}, b, c), -tri::Predicates::Orient({0.5, x}, b, c)) << i;
    }
}

TEST(Predicates, OrientMatchesIntegerArithmetic) {
    // Points on lines through the origin at scales from 2^-20 to 2^30 (their differences are often not
    // representable), nudged off the line by one unit of 2^-20; checked against 128-bit integers.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> small(-9, 9), shift(-20, 30), nudge(-1, 1);
    const double unit = std::ldexp(1.0, -20);
    int disagreements = 0;
    for (int k = 0; k < 20000; ++k) {
        const int p = small(rng), q = small(rng);
        auto onLine = [&](int s) {
            const double m = std::ldexp(static_cast<double>(small(rng)), s);
            return Point{m * p, m * q};
        };
        const Point a = onLine(shift(rng)), b = onLine(shift(rng));
        Point c = onLine(shift(rng));
        c.x += nudge(rng) * unit;
        c.y += nudge(rng) * unit;
        // Scaling by 2^20 makes each coordinate a whole number, as the points and nudges are
        // multiples of 2^-20. Values stay below 2^37 before scaling (9 x 9 x 2^30), so differences
        // are under 2^58 and products under 2^116, which fits 128 bits.
        auto fixed = [&](double v) { return static_cast<__int128>(std::ldexp(v, 20)); };
        const __int128 det = (fixed(b.x) - fixed(a.x)) * (fixed(c.y) - fixed(a.y)) -
                             (fixed(b.y) - fixed(a.y)) * (fixed(c.x) - fixed(a.x));
        const int expected = det > 0 ? 1 : (det < 0 ? -1 : 0);
        disagreements += tri::Predicates::Orient(a, b, c) != expected;
    }
    EXPECT_EQ(disagreements, 0);
}

// The first three points run counter-clockwise. The fourth corner of a unit square lies on their
// circle, an exact 0. The circle through (0, 0), (2, 0) and (2, 2) has its centre at (1, 1), which
// is inside, 1, while (5, 5) is outside, -1.
TEST(Predicates, InCircleTiesAreZero) {
    EXPECT_EQ(tri::Predicates::InCircle({0, 0}, {1, 0}, {1, 1}, {0, 1}), 0);
    EXPECT_EQ(tri::Predicates::InCircle({0, 0}, {2, 0}, {2, 2}, {1, 1}), 1);
    EXPECT_EQ(tri::Predicates::InCircle({0, 0}, {2, 0}, {2, 2}, {5, 5}), -1);
}

// ---- Refused input ----

struct BadCase {
    const char* name;
    PolygonInput input;
    // A fragment of the expected message, so that a case refused by a different check fails the
    // test.
    const char* errorPart;
};

const double kNan = std::numeric_limits<double>::quiet_NaN();

// Several cases sit on the border between touching and crossing. CrossingAtSharedPoint goes
// through (2, 2) twice, along one diagonal and then the other, and is refused, while Hourglass
// among the good cases only touches itself there. PassesThroughTwoVertices has a hole with corners
// on the outline's bottom edge at (1, 0) and (3, 0), one half above it and one below, so it leaves
// the outline through its own corners.
std::vector<BadCase> BadCases() {
    return {
        {"TwoPoints", {{{{0, 0}, {1, 0}}}, {}}, "fewer than 3"},
        {"HoleOfTwo", {{Box(0, 0, 4, 4), {{1, 1}, {2, 2}}}, {}}, "fewer than 3"},
        {"NaN", {{{{0, 0}, {1, kNan}, {0, 1}}}, {}}, "non-finite"},
        {"Infinite", {{{{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {0, 1}}}, {}}, "non-finite"},
        {"Huge", {{{{0, 0}, {1e60, 0}, {0, 1}}}, {}}, "above 1e50"},
        {"SteinerNaN", {{Box(0, 0, 4, 4)}, {{kNan, 1}}}, "non-finite"},
        {"SpikeAtSharedPoint", {{{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {2, 0}, {0, 2}}}, {}}, "overlap"},
        {"CrossingAtSharedPoint",
         {{{{0, 0}, {2, 2}, {4, 4}, {4, 0}, {2, 2}, {0, 4}}}, {}},
         "cross at the shared point"},
        {"HolesShareEdge", {{Box(0, 0, 10, 10), Box(1, 1, 3, 3), Box(3, 1, 5, 3)}, {}}, "overlap"},
        {"Bowtie", {{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, {}}, "cross"},
        {"HoleCrossesOutline", {{Box(0, 0, 4, 4), Box(3, 1, 5, 2)}, {}}, "cross"},
        {"HolesCross", {{Box(0, 0, 10, 10), Box(1, 1, 5, 5), Box(3, 3, 7, 7)}, {}}, "cross"},
        {"Spike", {{{{0, 0}, {4, 0}, {4, 4}, {4, 6}, {4, 5}, {0, 4}}}, {}}, "overlap"},
        {"CollinearRing", {{{{0, 0}, {1, 1}, {2, 2}}}, {}}, "overlap"},
        {"OverlappingEdges", {{Box(0, 0, 4, 4), {{1, 0}, {3, 0}, {2, 1}}}, {}}, "overlap"},
        {"HoleOutside", {{Box(0, 0, 4, 4), Box(5, 5, 6, 6)}, {}}, "outside the outline"},
        {"HoleInHole", {{Box(0, 0, 10, 10), Box(1, 1, 9, 9), Box(3, 3, 5, 5)}, {}}, "inside another hole"},
        {"OutlineInsideHole", {{Box(2, 2, 4, 4), Box(0, 0, 6, 6)}, {}}, "inside a hole"},
        {"HoleTouchingOutlineFromOutside",
         {{Box(0, 0, 4, 4), {{2, 0}, {3, -1}, {1, -1}}}, {}},
         "outside the outline"},
        {"SteinerOutside", {{Box(0, 0, 4, 4)}, {{5, 1}}}, "Steiner"},
        {"SteinerInHole", {{Box(0, 0, 4, 4), Box(1, 1, 3, 3)}, {{2, 2}}}, "Steiner"},
        {"SteinerOnEdge", {{Box(0, 0, 4, 4)}, {{2, 0}}}, "Steiner"},
        // Two edges crossing exactly at a third ring's vertex, which each of them only touches.
        {"CrossingAtTouchedVertex",
         {{{{-31.75, 0}, {0, 2.25}, {0, -16.5}, {17.25, 17.25}, {-16.5, -16.5}, {-16.5, -0.25}, {0, 0}}}, {}},
         "cross at point"},
        // The hole's right edge also crosses the outline's, which is found first.
        {"PassesThroughVertexEdge", {{Box(0, 0, 4, 4), {{2, 0}, {3, -1}, {3, 1}}}, {}}, "cross"},
        {"PassesThroughTwoVertices",
         {{Box(0, 0, 4, 4), {{1, 0}, {2, 1}, {3, 0}, {2, -1}}}, {}},
         "passes through"},
    };
}

class RefusedInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusedInput, FailsWithReason) {
    const tri::Result r = TriangulateInput(GetParam().input);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.triangles.empty());
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(CdtSweep, RefusedInput, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Accepted special shapes ----

struct GoodCase {
    const char* name;
    PolygonInput input;
    size_t triangles;  // 0: not checked
};

// A polygon with n ring points, h holes and s free points inside splits into n + 2h - 2 + 2s
// triangles. BoxWithHole has 8 + 2 - 2 = 8, SteinerPoints 4 - 2 + 6 = 8. Points at one place count
// once: ClosedRing has 4 points and gives 2, and in SteinerOnVertex only (2, 2) is new, 4 - 2 + 2
// = 4. Hourglass is two triangles that meet at a point.
std::vector<GoodCase> GoodCases() {
    std::vector<Point> comb;  // collinear bottom run and a saw-tooth top
    for (int i = 0; i <= 10; ++i) comb.push_back({static_cast<double>(i), 0});
    for (int i = 10; i >= 0; --i) comb.push_back({static_cast<double>(i), i % 2 == 0 ? 1.0 : 3.0});
    std::vector<Point> grid;  // a square ring with points on every unit step: many cocircular quads
    for (int i = 0; i < 8; ++i) grid.push_back({static_cast<double>(i), 0});
    for (int i = 0; i < 8; ++i) grid.push_back({8, static_cast<double>(i)});
    for (int i = 8; i > 0; --i) grid.push_back({static_cast<double>(i), 8});
    for (int i = 8; i > 0; --i) grid.push_back({0, static_cast<double>(i)});
    std::vector<Point> gridSteiner;
    // Of the 7 x 7 inner grid points, the 9 in 3..5 by 3..5 are left out. They lie inside the hole
    // or on its border, and a free point is refused in both places, which leaves 40.
    for (int x = 1; x < 8; ++x)
        for (int y = 1; y < 8; ++y)
            if (x < 3 || x > 5 || y < 3 || y > 5)
                gridSteiner.push_back({static_cast<double>(x), static_cast<double>(y)});
    const double e = 1e-9;
    return {
        {"Triangle", {{{{0, 0}, {1, 0}, {0, 1}}}, {}}, 1},
        {"BoxClockwise", {{Reversed(Box(0, 0, 4, 1))}, {}}, 2},
        {"ClosedRing", {{{{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}}}, {}}, 2},
        {"BoxWithHole", {{Box(0, 0, 10, 10), Box(3, 3, 7, 7)}, {}}, 8},
        {"HoleClockwiseOutlineClockwise", {{Reversed(Box(0, 0, 10, 10)), Reversed(Box(3, 3, 7, 7))}, {}}, 8},
        {"Comb", {{comb}, {}}, comb.size() - 2},
        {"GridRingWithSteinerAndHole", {{grid, Box(3, 3, 5, 5)}, gridSteiner}, 0},
        {"HoleVertexOnOutlineEdge", {{Box(0, 0, 4, 4), {{2, 0}, {3, 1}, {1, 1}}}, {}}, 0},
        {"HoleVertexOnHoleEdge", {{Box(0, 0, 10, 10), Box(2, 2, 4, 4), {{4, 3}, {6, 2}, {6, 4}}}, {}}, 0},
        {"NearCoincidentPoints", {{{{0, 0}, {1, 0}, {1 + e, e}, {2, 0}, {2, 1}, {0, 1}}}, {}}, 4},
        // Not quite collinear in doubles: one triangle of area about 1e-16.
        {"NearlyCollinearTriangle",
         {{{{2.8181818181818183, 0},
            {2.0909090909090908, 1.1818181818181819},
            {1.3636363636363635, 2.3636363636363638}}},
          {}},
         1},
        {"ThinSliver", {{{{0, 0}, {1000, 0}, {1000, 1e-6}, {500, 2e-6}}}, {}}, 2},
        {"VerticalRun", {{{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 2}, {0, 1}}}, {}}, 6},
        {"HoleTouchingNothing", {{Box(-1e3, -1, 1e3, 1), Box(-1, -0.5, 1, 0.5)}, {}}, 8},
        {"SteinerPoints", {{Box(0, 0, 4, 4)}, {{1, 1}, {3, 2}, {2, 3.5}}}, 8},
        // Points at one place are one vertex (the first by index); rings may touch there.
        {"SteinerOnVertex", {{Box(0, 0, 4, 4)}, {{4, 4}, {2, 2}}}, 4},
        {"HoleSharesOutlineVertex", {{Box(0, 0, 4, 4), {{0, 0}, {2, 1}, {1, 2}}}, {}}, 0},
        {"HolesShareVertex", {{Box(0, 0, 10, 10), Box(1, 1, 3, 3), Box(3, 3, 5, 5)}, {}}, 0},
        {"Hourglass", {{{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}}, {}}, 2},
        {"LargeCoordinates", {{Box(-3e40, -1e40, 3e40, 2e40), Box(-1e40, 0, 1e40, 1e40)}, {}}, 8},
        {"TinyCoordinates", {{Box(-3e-40, -1e-40, 3e-40, 2e-40), Box(-1e-40, 0, 1e-40, 1e-40)}, {}}, 8},
        {"FarFromOrigin",
         {{Box(1e9, 1e9, 1e9 + 1, 1e9 + 0.5), Box(1e9 + 0.25, 1e9 + 0.125, 1e9 + 0.75, 1e9 + 0.375)}, {}},
         8},
    };
}

class AcceptedInput : public ::testing::TestWithParam<GoodCase> {};

TEST_P(AcceptedInput, MeetsInvariants) {
    const GoodCase& c = GetParam();
    const tri::Result r = TriangulateInput(c.input);
    EXPECT_EQ(TriangulationCheck::Verify(c.input, r), "");
    if (c.triangles != 0) {
        EXPECT_EQ(r.triangles.size(), c.triangles);
    }
}

INSTANTIATE_TEST_SUITE_P(CdtSweep, AcceptedInput, ::testing::ValuesIn(GoodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CdtSweep, IndicesFollowInputOrder) {
    // Outline, then holes in order, then Steiner points, whatever order they were added in.
    tri::CdtSweep cdt(Box(0, 0, 10, 10));
    // The free point goes in first but must get the last index: the outline takes 0..3 and the
    // holes 4..7 and 8..11, so it is 12. The set at the end shows 13 different indices in use, the
    // highest being 12.
    cdt.AddSteinerPoint({1, 5});
    cdt.AddHole(Box(2, 2, 4, 4));
    cdt.AddHole(Box(6, 6, 8, 8));
    const tri::Result r = cdt.Triangulate();
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<Point> all = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4},
                                    {2, 4}, {6, 6},  {8, 6},   {8, 8},  {6, 8}, {1, 5}};
    PolygonInput in{{Box(0, 0, 10, 10), Box(2, 2, 4, 4), Box(6, 6, 8, 8)}, {{1, 5}}};
    EXPECT_EQ(TriangulationCheck::Verify(in, r), "");
    std::set<int> used;
    for (const tri::Triangle& t : r.triangles) used.insert({t.a, t.b, t.c});
    EXPECT_EQ(used.size(), all.size());
    EXPECT_EQ(*used.rbegin(), 12);
}

// ---- Seeded random polygons ----

enum class Shape { Convex, Star, StarWithHoles, GridPlank, LongGridPlank };

// Star-shaped around the origin, radius in [rMin, 1] * scale, angles evenly spaced with jitter.
std::vector<Point> StarRing(std::mt19937& rng, int n, double cx, double cy, double scale, double rMin) {
    // A jitter of at most 0.3 steps leaves neighbouring angles at least 0.4 steps apart, so the
    // points keep their order around the centre and the ring does not cross itself. With rMin = 1
    // the points lie on one circle, up to rounding, which gives a convex ring full of near ties
    // for the in-circle test.
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), radius(rMin, 1.0);
    const double phase = std::uniform_real_distribution<double>(0, 6.283185307179586)(rng);
    std::vector<Point> ring;
    for (int i = 0; i < n; ++i) {
        const double a = phase + (i + jitter(rng)) * 6.283185307179586 / n;
        const double r = scale * radius(rng);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// The seed fixes the whole polygon, so a failure can be run again. Adding, dropping or moving a
// draw from rng shifts the later ones and turns the same seeds into other shapes.
PolygonInput RandomPolygon(Shape shape, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> count(3, 40), holes(0, 3);
    PolygonInput in;
    // A power of two, from 2^-8 to 2^12, so scaling whole grid coordinates is exact and collinear
    // runs stay exactly collinear.
    const double scale = std::ldexp(1.0, std::uniform_int_distribution<int>(-8, 12)(rng));
    switch (shape) {
        case Shape::Convex:
            in.rings.push_back(StarRing(rng, count(rng), 0, 0, scale, 1.0));
            break;
        case Shape::Star:
            in.rings.push_back(StarRing(rng, count(rng), 0, 0, scale, 0.2));
            break;
        case Shape::StarWithHoles: {
            // Outline radius >= 0.75; holes inside discs of radius 0.15 at distance 0.3 from the centre.
            in.rings.push_back(StarRing(rng, std::max(8, count(rng)), 0, 0, scale, 0.75));
            const int h = holes(rng);
            for (int k = 0; k < h; ++k) {
                // The holes are 120 degrees apart, so their centres are 0.52 from each other, more
                // than two radii of 0.15, and they reach out to 0.45 at most. With 8 points or
                // more, the outline's angles differ by at most 1.6 x 45 = 72 degrees, so its edges
                // stay at least 0.75 x cos 36 = 0.61 from the centre.
                const double a = k * 2.0943951023931953;
                in.rings.push_back(StarRing(rng, count(rng), 0.3 * scale * std::cos(a),
                                            0.3 * scale * std::sin(a), 0.15 * scale, 0.3));
            }
            // A point in this square is at most 0.1 x sqrt 2 = 0.141 from the centre, and the
            // holes begin at 0.3 - 0.15 = 0.15, so no free point falls into a hole.
            std::uniform_real_distribution<double> u(-0.1, 0.1);
            for (int k = 0; k < 3; ++k) in.steiner.push_back({u(rng) * scale, u(rng) * scale});
            break;
        }
        case Shape::GridPlank:
        case Shape::LongGridPlank: {
            // A plank with points on a coarse grid: long collinear runs, cocircular quads, square holes.
            // The long ones have thousands of points, many at one height.
            const int w = shape == Shape::GridPlank ? std::uniform_int_distribution<int>(4, 30)(rng)
                                                    : std::uniform_int_distribution<int>(2100, 2600)(rng);
            std::uniform_int_distribution<int> bump(0, 2);
            std::vector<Point> ring;
            // The four runs go counter-clockwise, each stopping before the next one's corner. The
            // bottom is at 0 or below and the top at 4 or above, so the band from 0 to 4 stays
            // inside the plank.
            for (int x = 0; x < w; ++x) ring.push_back({x * scale, -bump(rng) * scale});
            for (int y = 0; y < 4; ++y) ring.push_back({w * scale, y * scale});
            for (int x = w; x > 0; --x) ring.push_back({x * scale, (4 + bump(rng)) * scale});
            for (int y = 4; y > 0; --y) ring.push_back({0, y * scale});
            in.rings.push_back(ring);
            // Holes are 1 x 2 units, from height 1 to 3, and two units or more apart, so they
            // touch neither the outline nor each other. About a third are skipped, and a third of
            // the rest run the other way round.
            for (int x = 1; x + 1 < w; x += 3) {
                if (bump(rng) == 0) continue;
                in.rings.push_back(Box(x * scale, 1 * scale, (x + 1) * scale, 3 * scale));
                if (bump(rng) == 0) std::reverse(in.rings.back().begin(), in.rings.back().end());
            }
            break;
        }
    }
    if (rng() % 2) std::reverse(in.rings[0].begin(), in.rings[0].end());
    return in;
}

struct RandomSuite {
    const char* name;
    Shape shape;
    int count;
};

class RandomPolygons : public ::testing::TestWithParam<RandomSuite> {};

TEST_P(RandomPolygons, MeetInvariants) {
    const RandomSuite& s = GetParam();
    int failures = 0;
    for (int i = 0; i < s.count && failures < 5; ++i) {
        // The message prints only i; the seed itself is 1000 times the shape's number plus i. Star
        // 7, for example, is RandomPolygon(Shape::Star, 1007).
        const PolygonInput in = RandomPolygon(s.shape, 1000u * static_cast<uint32_t>(s.shape) + i);
        const std::string err = TriangulationCheck::Verify(in, TriangulateInput(in));
        if (!err.empty()) ++failures;
        EXPECT_EQ(err, "") << s.name << " seed " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CdtSweep, RandomPolygons,
                         ::testing::Values(RandomSuite{"Convex", Shape::Convex, 800},
                                           RandomSuite{"Star", Shape::Star, 800},
                                           RandomSuite{"StarWithHoles", Shape::StarWithHoles, 1200},
                                           RandomSuite{"GridPlank", Shape::GridPlank, 600},
                                           RandomSuite{"LongGridPlank", Shape::LongGridPlank, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rings of random points on coarse grids: mostly self-crossing, touching or overlapping, with holes and
// free points anywhere. Each must be refused with a reason (never an internal failure) or be correct.
TEST(RandomRings, RefusedOrCorrect) {
    int accepted = 0;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        std::mt19937 rng(seed);
        // Coordinates are rounded to multiples of 1 / grid, from 1 down to 1/8. Coarse grids make
        // points coincide or fall on other edges; with steps such as 1/3 doubles hold only near
        // values, which gives almost collinear points.
        const double grid = 1 + rng() % 8;
        const bool anyPoints = rng() % 3 == 0;
        std::uniform_real_distribution<double> u(-5, 5);
        PolygonInput in;
        const int rings = 1 + static_cast<int>(rng() % 3);
        for (int r = 0; r < rings; ++r) {
            const int n = 3 + static_cast<int>(rng() % 12);
            // The first ring is the full-size outline around the origin. The others are holes at
            // 0.3 of the size with centres up to 2.5 away on each axis, so they may lie inside,
            // outside or across it.
            const double cx = r == 0 ? 0 : 0.5 * u(rng), cy = r == 0 ? 0 : 0.5 * u(rng), s = r == 0 ? 1 : 0.3;
            std::vector<Point> ring;
            for (int i = 0; i < n; ++i) {
                // With up to 14 points a step is at least 0.449, more than the largest jitter of
                // 0.297, so the angles keep their order. Before rounding, these rings do not cross
                // themselves, unlike the free-form ones.
                const double a = 6.283185307179586 * i / n + 0.003 * (rng() % 100);
                const double rad = s * (2 + 0.03 * (rng() % 100));
                const Point p = anyPoints ? Point{cx + s * u(rng), cy + s * u(rng)}
                                          : Point{cx + rad * std::cos(a), cy + rad * std::sin(a)};
                ring.push_back({std::round(p.x * grid) / grid, std::round(p.y * grid) / grid});
            }
            in.rings.push_back(ring);
        }
        for (int k = static_cast<int>(rng() % 3); k > 0; --k)
            in.steiner.push_back({std::round(u(rng)), std::round(u(rng))});
        const tri::Result r = TriangulateInput(in);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty()) << "seed " << seed;
            EXPECT_EQ(r.error.find("internal"), std::string::npos) << "seed " << seed << ": " << r.error;
            continue;
        }
        ++accepted;
        EXPECT_EQ(TriangulationCheck::Verify(in, r), "") << "seed " << seed;
    }
    EXPECT_GT(accepted, 300);  // enough valid shapes among them to mean something
}

// ---- External fixtures ----

// Fixtures that are not valid polygons with holes: overlapping or crossing ring edges (spikes, rings
// folding back on themselves, holes sharing an edge), rings of fewer than 3 distinct points.
// Refusing them is allowed; triangulating them is checked like any other.
const std::set<std::string>& MayRefuse() {
    // Names are in the form FixtureName makes, folder and file joined, with other characters
    // turned into underscores; a name that does not match exactly grants nothing.
    static const std::set<std::string> names = {
        "earcut_bad_diagonals",
        "earcut_bad_hole",
        "earcut_collinear_diagonal",
        "earcut_degenerate",
        "earcut_empty_square",
        "earcut_infinite_loop_jhl",
        "earcut_issue107",
        "earcut_issue131",
        "earcut_issue142",
        "earcut_issue147",
        "earcut_issue149",
        "earcut_issue186",
        "earcut_issue83",
        "earcut_simplified_us_border",
        "earcut_water_huge",
        "earcut_water_huge2",
        "earcut_water",
        "earcut_water2",
        "earcut_water3",
        "earcut_water3b",
        "earcut_water4",
        "poly2tri_custom",
        "poly2tri_sketchup",
    };
    return names;
}

struct FixtureFile {
    std::string folder;
    std::string file;
};

std::vector<FixtureFile> FixtureFiles() {
    std::vector<FixtureFile> files;
    for (const std::string& f : PolygonFixture::List("earcut", ".json")) files.push_back({"earcut", f});
    for (const std::string& f : PolygonFixture::List("poly2tri", ".dat")) files.push_back({"poly2tri", f});
    return files;
}

// The test framework wants unique names without dots or dashes, and MayRefuse is looked up by the
// same string. The extension is dropped: a file water-huge.json in earcut becomes
// earcut_water_huge.
std::string FixtureName(const FixtureFile& f) {
    std::string n = f.folder + "_" + f.file.substr(0, f.file.rfind('.'));
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

class Fixtures : public ::testing::TestWithParam<FixtureFile> {};

TEST_P(Fixtures, TriangulatedOrCleanlyRefused) {
    const FixtureFile& f = GetParam();
    const std::string path = PolygonFixture::SharedDir() + "/testdata/" + f.folder + "/" + f.file;
    PolygonInput in;
    std::string err;
    ASSERT_TRUE(f.folder == "earcut" ? PolygonFixture::LoadRingsJson(path, in, err)
                                     : PolygonFixture::LoadDat(path, in, err))
        << err;
    const tri::Result r = TriangulateInput(in);
    // The exemption is narrow: only a listed fixture may be refused, and then it needs a reason
    // and no triangles. Other results fall through to Verify, a refusal of an unlisted fixture
    // included.
    if (!r.ok && MayRefuse().count(FixtureName(f))) {
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.triangles.empty());
        return;
    }
    EXPECT_EQ(TriangulationCheck::Verify(in, r), "");
}

INSTANTIATE_TEST_SUITE_P(CdtSweep, Fixtures, ::testing::ValuesIn(FixtureFiles()),
                         [](const auto& info) { return FixtureName(info.param); });

// With the folders missing the list would be empty, and the suite would have nothing to run and
// nothing to fail. The lower limit turns that into a failure.
TEST(Fixtures, FolderIsFound) { EXPECT_GT(FixtureFiles().size(), 40u); }

}  // namespace

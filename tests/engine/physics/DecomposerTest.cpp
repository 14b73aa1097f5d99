// PolygonDecomposer: convex parts of at most 8 points that tile the filled region exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PolygonDecomposer.h"

namespace {

using engine::PolygonDecomposer;
using physics_test::Area;

// Corners of a regular n-gon, counter-clockwise around c. Its area is n / 2 * r * r * sin(2 * pi /
// n), less than that of the true circle, which is why the expected areas below use that formula.
std::vector<Vec2> Circle(int n, float r, Vec2 c = {}) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i)
        out.push_back({c.x + r * std::cos(6.2831853f * i / n), c.y + r * std::sin(6.2831853f * i / n)});
    return out;
}

// Alternates tips at radius 1 and notches at radius 0.4, spaced pi / tips apart. Star(7) has 14
// corners, and every notch is a reflex corner that no convex part may contain.
std::vector<Vec2> Star(int tips) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * tips; ++i) {
        float r = i % 2 ? 0.4f : 1.0f, a = 3.14159265f * i / tips;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> Comb(int teeth) {
    // A base bar with upward teeth, counter-clockwise; flat runs along the gaps are kept.
    std::vector<Vec2> out{{0, 0}, {2.0f * teeth, 0}, {2.0f * teeth, 1}};
    // Teeth are added from right to left, because a counter-clockwise ring runs leftwards along
    // its top. For 5 teeth the first has x = 8 and spans 8.5 to 9.5; its last point (8, 1) lies on
    // the flat run to the next tooth at (7.5, 1). The total area is 10 for the bar plus 5 * 2 for
    // the teeth.
    for (int t = teeth - 1; t >= 0; --t) {
        float x = 2.0f * t;
        out.insert(out.end(), {{x + 1.5f, 1}, {x + 1.5f, 3}, {x + 0.5f, 3}, {x + 0.5f, 1}, {x, 1}});
    }
    return out;
}

struct Case {
    const char* name;
    // Nesting decides what is filled, not winding: a path inside another is a hole and a path
    // inside a hole is filled again. IslandInHole has all three paths counter-clockwise and still
    // expects 36 - 16 + 4 = 24.
    std::vector<std::vector<Vec2>> paths;
    double area;  // of the filled region
};

using Method = PolygonDecomposer::Method;

class DecomposerTest : public ::testing::TestWithParam<std::tuple<Case, Method>> {};

// Each part is checked for size and convexity, then the areas are summed. A lone gap or overlap
// between parts would move the sum away from the known area.
TEST_P(DecomposerTest, PartsAreConvexSmallAndTileTheRegion) {
    const Case& c = std::get<0>(GetParam());
    PolygonDecomposer::Result r = PolygonDecomposer::Decompose(c.paths, 8, std::get<1>(GetParam()));
    ASSERT_TRUE(r.ok) << r.error;
    double total = 0;
    for (const auto& part : r.parts) {
        ASSERT_GE(part.size(), 3u);
        ASSERT_LE(part.size(), 8u);
        for (size_t i = 0; i < part.size(); ++i) {
            Vec2 a = part[i], b = part[(i + 1) % part.size()], d = part[(i + 2) % part.size()];
            // The cross product of two successive edges is positive for a left turn and zero for a
            // straight run. The small negative bound lets float rounding on collinear points
            // through.
            EXPECT_GE((b - a).Cross(d - b), -1e-6f) << "convex, counter-clockwise";
        }
        total += Area(part);
    }
    // The tolerance grows with the shape: 0.0001 for areas up to 1, and 0.002 for the ring's area
    // of 20.
    EXPECT_NEAR(total, c.area, 1e-4 * std::max(1.0, c.area));
}

const double kPi = 3.14159265358979;

// Every shape is run with both methods, 10 * 2 = 20 tests, so the two have to agree on the area
// but are free to cut differently.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DecomposerTest,
    ::testing::Combine(
        ::testing::Values(
            Case{"Square", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, 4},
            Case{"Clockwise", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}, 4},
            Case{"ConvexOf26", {Circle(26, 1)}, 26 * 0.5 * std::sin(2 * kPi / 26)},
            Case{"L", {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}, 7},
            Case{"Star", {Star(7)}, 7 * 2 * 0.5 * 1.0 * 0.4 * std::sin(kPi / 7)},
            Case{"Comb", {Comb(5)}, 10 + 5 * 2},
            Case{"Ring",
                 {{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}},
                 36 - 16},
            Case{"TwoHoles",
                 {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}, Circle(12, 1, {2.5f, 2}), Circle(9, 1, {7, 2})},
                 40 - 12 * 0.5 * std::sin(2 * kPi / 12) - 9 * 0.5 * std::sin(2 * kPi / 9)},
            Case{"SeparateOutlines", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {4, 0}, {4, 1}, {3, 1}}}, 2},
            Case{"IslandInHole",
                 {{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}},
                  {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}},
                  {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
                 36 - 16 + 4}),
        ::testing::Values(Method::Sweep, Method::EarClipping)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Method::Sweep ? "_Sweep" : "_EarClipping");
    });

TEST(DecomposerRefusal, BadPathsAreRefusedWithAReason) {
    EXPECT_EQ(PolygonDecomposer::CheckPath({{0, 0}, {1, 0}}), "fewer than 3 points");
    EXPECT_EQ(PolygonDecomposer::CheckPath({{0, 0}, {2, 2}, {2, 0}, {0, 1}}), "self-crossing");
    // This bow tie also crosses itself, but its two halves cancel to a signed area of 0 and that
    // is the reason reported. The path above has a signed area of -1, so there the crossing is
    // named.
    EXPECT_EQ(PolygonDecomposer::CheckPath({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), "zero area");
    PolygonDecomposer::Result r = PolygonDecomposer::Decompose(
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}});
    EXPECT_FALSE(r.ok);
    // Paths are closed implicitly, so repeating the first point at the end counts as a duplicate.
    // The index in the message is zero-based.
    EXPECT_EQ(r.error, "path 1: repeated point");
    // One bad path refuses the whole input: the valid outer square yields no parts either.
    EXPECT_TRUE(r.parts.empty());
}

}  // namespace

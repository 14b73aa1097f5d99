// Fixture-driven tests over the shared polygon sets (earcut project, ISC licence; poly2tri project, BSD-3):
// one case per file. Straight cuts at seeded angles conserve area; meshes cover valid polygons exactly and
// degenerate ones without crashing.
#include <gtest/gtest.h>

#include <cmath>

#include "BoostOracle.h"
#include "FixtureData.h"
#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "base/Random.h"
#include "geometry/LinearSlicer.h"
#include "geometry/PolygonTriangulator2D.h"

namespace {

// The fixture as a polygon; rings under three points (earcut's Steiner points) are left out. With
// fitTo > 0 the polygon is moved and scaled to fit a square of that side centred on the origin.
PolygonRef Build(const fixture::Rings& f, double fitTo) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& r : f.rings)
        for (auto [x, y] : r)
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x),
            maxY = std::max(maxY, y);
    const double scale = fitTo > 0 ? fitTo / std::max(maxX - minX, maxY - minY) : 1.0;
    const double cx = fitTo > 0 ? (minX + maxX) / 2 : 0.0, cy = fitTo > 0 ? (minY + maxY) / 2 : 0.0;
    auto ring = [&](const std::vector<std::pair<double, double>>& r) {
        auto p = Polygon::Make();
        for (auto [x, y] : r)
            p->AddPoint(static_cast<float>((x - cx) * scale), static_cast<float>((y - cy) * scale));
        return p;
    };
    if (f.rings.empty()) return Polygon::Make();
    auto poly = ring(f.rings[0]);
    for (size_t i = 1; i < f.rings.size(); ++i)
        if (f.rings[i].size() >= 3) poly->AddHole(ring(f.rings[i]));
    return poly;
}

size_t PointCount(const Polygon& p) {
    size_t n = p.Points().size();
    for (const auto& h : p.holesList) n += h->Points().size();
    return n;
}

class FixtureTest : public ::testing::TestWithParam<fixture::File> {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
};

TEST_P(FixtureTest, StraightCutsConserveArea) {
    const fixture::Rings rings = fixture::Load(GetParam());
    ASSERT_FALSE(rings.rings.empty());
    const bool valid = oracle::IsValid(*Build(rings, 100.0));
    const int cuts = PointCount(*Build(rings, 100.0)) > 3000 ? 1 : 3;  // the largest sets are slow under ASan
    Random random(std::hash<std::string>{}(GetParam().name));
    for (int k = 0; k < cuts; ++k) {
        auto poly = Build(rings, 100.0);
        const double area = geomtest::PieceArea(*poly);
        const float angle = random.Range(0.0f, 3.1415927f);
        const Vec2 c{random.Range(-10.0f, 10.0f), random.Range(-10.0f, 10.0f)};
        const Vec2 d{std::cos(angle) * 500.0f, std::sin(angle) * 500.0f};
        const Slice2D r = LinearSlicer::Slice(poly, Pair2f(MakePoint(c - d), MakePoint(c + d)));
        for (const auto& piece : r.polygons) EXPECT_GE(piece->Points().size(), 3u);
        if (!valid || r.polygons.empty()) continue;
        EXPECT_NEAR(geomtest::TotalArea(r.polygons), area, 1e-4 * area) << "angle " << angle;
    }
}

TEST_P(FixtureTest, TriangulationCoversPolygon) {
    auto poly = Build(fixture::Load(GetParam()), 0.0);
    const MeshData m = PolygonTriangulator2D::Triangulate(*poly, Vec2{1, 1});
    // Judged as triangulated: separating near points can itself make a dense ring cross.
    const bool valid = oracle::IsValid(*poly);
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (int i : m.triangles) ASSERT_LT(static_cast<size_t>(i), m.vertices.size());
    double area = 0.0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        const Vec3f &a = m.vertices[m.triangles[3 * t]], &b = m.vertices[m.triangles[3 * t + 1]],
                    &c = m.vertices[m.triangles[3 * t + 2]];
        area += 0.5 * std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
    }
    if (!valid) return;  // refused or covered: either way no crash and a well-formed mesh
    const double expected = geomtest::PieceArea(*poly);
    EXPECT_NEAR(area, expected, 1e-9 * expected);
}

INSTANTIATE_TEST_SUITE_P(Shared, FixtureTest, ::testing::ValuesIn(fixture::ListFixtures()),
                         [](const auto& info) { return info.param.name; });

TEST(FixtureSet, IsPresent) { EXPECT_GE(fixture::ListFixtures().size(), 60u) << fixture::SharedDir(); }

}  // namespace

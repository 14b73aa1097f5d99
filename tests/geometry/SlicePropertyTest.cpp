// Property tests over seeded random polygons (convex and concave, 0-3 holes): straight cuts agree with
// Boost.Geometry's half-plane intersections, free-hand cuts conserve area, every piece is simple.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "BoostOracle.h"
#include "GeometryTestUtil.h"
#include "base/Log.h"
#include "base/Random.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/LinearSlicer.h"
#include "geometry/MathHelper.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

class RandomPolygons {
public:
    explicit RandomPolygons(uint64_t seed) : random(seed) {}

    // Radius 4..9 star (concave) or points on a circle (convex); holes are small stars kept apart.
    PolygonRef Make(bool convex, int holes) {
        for (;;) {
            auto poly = Star(Vec2{}, convex ? 8.0f : 4.0f, 9.0f, random.Range(5, 21), convex);
            for (int tries = 0; tries < 40 && static_cast<int>(poly->holesList.size()) < holes; ++tries) {
                const Vec2 c{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
                auto hole = Star(c, 0.6f, 1.4f, random.Range(4, 9), false);
                if (!MathHelper::PolyInPoly(poly->Points(), hole->Points())) continue;
                bool apart = true;
                for (const auto& h : poly->holesList) {
                    const Rect2f a = h->GetBounds(), b = hole->GetBounds();
                    if (a.x < b.x + b.width + 0.3f && b.x < a.x + a.width + 0.3f &&
                        a.y < b.y + b.height + 0.3f && b.y < a.y + a.height + 0.3f)
                        apart = false;
                }
                if (apart) poly->AddHole(hole);
            }
            if (static_cast<int>(poly->holesList.size()) == holes && oracle::IsValid(*poly)) return poly;
        }
    }

    Random random;

private:
    PolygonRef Star(Vec2 c, float rMin, float rMax, int n, bool circle) {
        auto p = Polygon::Make();
        const float r0 = random.Range(rMin, rMax);
        for (int i = 0; i < n; ++i) {
            const float a =
                kTwoPi * (static_cast<float>(i) + random.Range(-0.35f, 0.35f)) / static_cast<float>(n);
            const float r = circle ? r0 : random.Range(rMin, rMax);
            p->AddPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        return p;
    }
};

double SignedSide(Vec2 a, Vec2 b, const Polygon& piece) {
    // Pieces lie wholly on one side, so the area-weighted centroid does too.
    double cx = 0, cy = 0, w = 0;
    const auto& pts = piece.Points();
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const double x0 = pts[j]->GetX(), y0 = pts[j]->GetY(), x1 = pts[i]->GetX(), y1 = pts[i]->GetY();
        const double cr = x0 * y1 - x1 * y0;
        cx += (x0 + x1) * cr, cy += (y0 + y1) * cr, w += cr;
    }
    cx /= 3 * w, cy /= 3 * w;
    return (static_cast<double>(b.x) - a.x) * (cy - a.y) - (static_cast<double>(b.y) - a.y) * (cx - a.x);
}

class SlicePropertyTest : public geomtest::SlicerTest {};

TEST_F(SlicePropertyTest, StraightCutsMatchHalfPlanes) {
    RandomPolygons gen(20261224);
    int cut = 0;
    const int cases = 2000;
    for (int i = 0; i < cases; ++i) {
        auto poly = gen.Make(i % 2 == 0, i % 4);
        const oracle::BPolygon before = oracle::FromPolygon(*poly);
        const double area = boost::geometry::area(before);
        const float angle = gen.random.Range(0.0f, kTwoPi);
        const Vec2 c{gen.random.Range(-3.0f, 3.0f), gen.random.Range(-3.0f, 3.0f)};
        const Vec2 d{30.0f * std::cos(angle), 30.0f * std::sin(angle)};
        const Vec2 a = c - d, b = c + d;
        const Slice2D r = LinearSlicer::Slice(poly, Pair2f(MakePoint(a), MakePoint(b)));
        if (r.polygons.empty()) continue;
        ++cut;
        double left = 0, right = 0;
        for (const auto& piece : r.polygons) {
            ASSERT_TRUE(geomtest::IsSimple(*piece)) << "case " << i;
            (SignedSide(a, b, *piece) > 0 ? left : right) += geomtest::PieceArea(*piece);
        }
        const double wantLeft = oracle::AreaLeftOf(before, {a.x, a.y}, {b.x, b.y});
        ASSERT_NEAR(left + right, area, 1e-4 * area) << "case " << i;
        ASSERT_NEAR(left, wantLeft, 1e-4 * std::max(wantLeft, 1e-2 * area)) << "case " << i;
        ASSERT_NEAR(right, area - wantLeft, 1e-4 * std::max(area - wantLeft, 1e-2 * area)) << "case " << i;
    }
    // Lines through the middle nearly always cut; misses come from lines passing beside the polygon.
    EXPECT_GT(cut, cases * 9 / 10);
}

// A smooth wavy star (radius 4..5) or a random star (radius 2..5) of n points, with two round holes on
// the horizontal axis when asked, all scaled.
PolygonRef ScaledStar(bool smooth, int n, bool holes, float scale) {
    auto p = Polygon::Make();
    uint64_t seed = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double r =
            smooth ? 4.5 + 0.5 * std::sin(7 * a) : 2.0 + 3.0 * static_cast<double>(seed >> 11) * 0x1p-53;
        p->AddPoint(static_cast<float>(scale * r * std::cos(a)), static_cast<float>(scale * r * std::sin(a)));
    }
    const double cx = smooth ? 2.0 : 1.0, radius = smooth ? 0.8 : 0.5;
    for (int h = 0; holes && h < 2; ++h) {
        auto hole = Polygon::Make();
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            hole->AddPoint(static_cast<float>(scale * ((h == 0 ? -cx : cx) + radius * std::cos(a))),
                           static_cast<float>(scale * radius * std::sin(a)));
        }
        p->AddHole(hole);
    }
    return p;
}

// Fine detail and small scales: every line across the polygon cuts it, and the pieces hold exactly its
// material. The first line on the smooth star of 10,000 points with holes, and the random stars at 0.1,
// once gave a piece larger than the polygon and no cut at all.
TEST_F(SlicePropertyTest, StraightCutsAtEveryScaleAndSize) {
    for (bool smooth : {true, false}) {
        for (int n : {16, 100, 1000, 10000, 100000}) {
            for (bool holes : {false, true}) {
                for (float scale : {0.01f, 0.1f, 1.0f, 10.0f, 100.0f}) {
                    if (n == 100000 && scale > 0.01f && scale < 100.0f) continue;  // the extremes suffice
                    for (const auto& [a, b] : {std::pair{Vec2{-10, -0.3f}, Vec2{10, 0.35f}},
                                               std::pair{Vec2{-3, -10}, Vec2{2.5f, 10}}}) {
                        auto poly = ScaledStar(smooth, n, holes, scale);
                        const double area = geomtest::PieceArea(*poly);
                        const Slice2D r =
                            LinearSlicer::Slice(poly, Pair2f(MakePoint(a * scale), MakePoint(b * scale)));
                        const std::string what = std::string(smooth ? "smooth" : "random") + " n " +
                                                 std::to_string(n) + (holes ? " holes" : "") + " scale " +
                                                 std::to_string(scale) + " line " + std::to_string(a.y);
                        ASSERT_GE(r.polygons.size(), 2u) << what;
                        EXPECT_NEAR(geomtest::TotalArea(r.polygons), area, 1e-6 * area) << what;
                    }
                }
            }
        }
    }
}

class FreeHandPropertyTest : public SlicePropertyTest, public ::testing::WithParamInterface<SliceType> {};

// Regular cuts only split; FillSlicedHole also keeps whatever a loop or a bite takes out as a piece.
TEST_P(FreeHandPropertyTest, CutsConserveArea) {
    const SliceOptions options{.complexSliceType = GetParam()};
    RandomPolygons gen(778);
    int cut = 0;
    const int cases = 1000;
    for (int i = 0; i < cases; ++i) {
        auto poly = gen.Make(i % 3 == 0, i % 4);
        const double area = geomtest::PieceArea(*poly);
        PointList stroke;
        if (i % 3 == 2) {
            // A loop: a rotated square whose last side runs back over its first.
            const Vec2 c{gen.random.Range(-3.0f, 3.0f), gen.random.Range(-3.0f, 3.0f)};
            const float r = gen.random.Range(0.5f, 1.5f), a = gen.random.Range(0.0f, kTwoPi);
            for (Vec2 v : {Vec2{-1, -0.7f}, Vec2{1, -0.7f}, Vec2{1, 1}, Vec2{-0.6f, 1}, Vec2{-0.6f, -1.2f}})
                stroke.push_back(MakePoint(c.x + r * (v.x * std::cos(a) - v.y * std::sin(a)),
                                           c.y + r * (v.x * std::sin(a) + v.y * std::cos(a))));
        } else {
            // An x-monotone stroke never crosses itself.
            stroke.push_back(MakePoint(-15.0f, gen.random.Range(-6.0f, 6.0f)));
            const int inner = gen.random.Range(2, 8);
            for (int k = 1; k <= inner; ++k)
                stroke.push_back(MakePoint(-15.0f +
                                               30.0f * static_cast<float>(k) / static_cast<float>(inner + 1) +
                                               gen.random.Range(-1.0f, 1.0f),
                                           gen.random.Range(-6.0f, 6.0f)));
            stroke.push_back(MakePoint(15.0f, gen.random.Range(-6.0f, 6.0f)));
        }
        // DUMP_CASE=n prints case n's polygon, stroke and pieces, for looking into a failure.
        auto dump = [](const char* what, const PointList& l) {
            std::printf("%s:", what);
            for (auto& p : l) std::printf(" (%g,%g)", p->GetX(), p->GetY());
            std::printf("\n");
        };
        if (std::getenv("DUMP_CASE") && std::atoi(std::getenv("DUMP_CASE")) == i) {
            dump("outline", poly->Points());
            for (auto& h : poly->holesList) dump("hole", h->Points());
            dump("stroke", stroke);
        }
        const Slice2D r = ComplexSlicer::Slice(poly, stroke, options);
        if (std::getenv("DUMP_CASE") && std::atoi(std::getenv("DUMP_CASE")) == i)
            for (auto& piece : r.polygons) {
                dump("piece", piece->Points());
                for (auto& h : piece->holesList) dump("  hole", h->Points());
            }
        if (r.polygons.empty()) continue;
        ++cut;
        for (const auto& piece : r.polygons) ASSERT_TRUE(geomtest::IsSimple(*piece)) << "case " << i;
        ASSERT_NEAR(geomtest::TotalArea(r.polygons), area, 1e-4 * area) << "case " << i;
    }
    EXPECT_GT(cut, cases / 3);
}

INSTANTIATE_TEST_SUITE_P(Types, FreeHandPropertyTest,
                         ::testing::Values(SliceType::Regular, SliceType::FillSlicedHole),
                         [](const auto& info) { return std::string(kSliceTypeNames.Name(info.param)); });

// Inputs the sampling above once drew that the slicers got wrong.
// A straight cut through the outline and three holes that grazes a hole edge (1.3 degrees apart): the
// crossing, once found in float along the 60-unit cut, landed further off than the 1e-4 end push, and
// the chord between two holes was refused ("Incorrect Split 1").
TEST_F(SlicePropertyTest, StraightCutThroughThreeHolesSplits) {
    auto poly = geomtest::Ring({{5.69357491f, -0.571020305f},
                                {2.63104653f, 4.89463043f},
                                {-3.94715714f, 5.40425634f},
                                {-5.09424305f, 0.888379216f},
                                {-4.76237106f, -5.32241535f},
                                {5.29175329f, -4.29585648f}});
    poly->AddHole(geomtest::Ring({{0.40498364f, -0.338591099f},
                                  {0.425746143f, 0.0324473083f},
                                  {-0.488020092f, 0.79632628f},
                                  {-1.43058884f, 0.335093141f},
                                  {-0.951070905f, -0.61287874f},
                                  {-1.24581099f, -1.28792012f},
                                  {-0.00698122382f, -1.69316638f},
                                  {0.319405258f, -1.14858198f}}));
    poly->AddHole(geomtest::Ring({{4.24812365f, -1.70516276f},
                                  {3.61243653f, -1.19319248f},
                                  {3.06095219f, -1.12220776f},
                                  {2.52424288f, -1.34855127f},
                                  {2.59254003f, -2.16485047f},
                                  {2.85900784f, -2.70700169f},
                                  {3.87239909f, -2.94879222f}}));
    poly->AddHole(geomtest::Ring({{3.62901616f, 1.59944832f},
                                  {2.70634151f, 2.53917384f},
                                  {2.25632238f, 3.07793665f},
                                  {1.92068958f, 2.47855043f},
                                  {1.31140018f, 1.63583004f},
                                  {1.61708403f, 1.23214221f},
                                  {2.1734271f, 0.923367679f},
                                  {3.16532969f, 1.08758497f}}));
    const Slice2D r = LinearSlicer::Slice(
        poly, Pair2f(MakePoint(18.4521885f, 27.5551605f), MakePoint(-13.5817585f, -23.1777306f)));
    EXPECT_EQ(r.polygons.size(), 2u);
}

// A loop stroke starting in the material beside a hole and ending in it: with FillSlicedHole the cut-out
// piece once walked the hole's edge back over itself (not simple).
TEST_F(SlicePropertyTest, LoopEndingInAHoleGivesSimplePieces) {
    auto poly = geomtest::Ring({{4.04694653f, 0.485596865f},
                                {6.06127644f, 3.34883428f},
                                {2.54028678f, 5.84924459f},
                                {-0.636861622f, 4.27217674f},
                                {-3.50145364f, 5.61556053f},
                                {-4.92305851f, 4.0793314f},
                                {-5.23276281f, 0.656354666f},
                                {-4.46411705f, -2.68213463f},
                                {-2.15998864f, -4.73409843f},
                                {0.327898711f, -6.96160746f},
                                {3.6253159f, -5.89938688f},
                                {4.5717535f, -2.64641809f}});
    poly->AddHole(geomtest::Ring({{4.27038479f, -1.8978678f},
                                  {3.80680323f, -0.807554126f},
                                  {2.72703147f, -1.14338505f},
                                  {1.91035044f, -1.55488849f},
                                  {2.31524897f, -2.7077651f},
                                  {3.80584717f, -2.62025714f}}));
    poly->AddHole(geomtest::Ring({{3.1959362f, 1.96610844f},
                                  {1.43376398f, 3.57568169f},
                                  {0.884459853f, 2.86663175f},
                                  {1.67622685f, 1.28733134f}}));
    PointList stroke;
    for (Vec2 v :
         {Vec2{2.03858232f, 1.43922687f}, Vec2{1.14744723f, 3.21526647f}, Vec2{-0.362186313f, 2.45780158f},
          Vec2{0.350721776f, 1.0369699f}, Vec2{2.30436516f, 2.01721859f}})
        stroke.push_back(MakePoint(v));
    const double area = geomtest::PieceArea(*poly);
    const Slice2D r = ComplexSlicer::Slice(poly, stroke, {.complexSliceType = SliceType::FillSlicedHole});
    ASSERT_FALSE(r.polygons.empty());
    for (const auto& piece : r.polygons) EXPECT_TRUE(geomtest::IsSimple(*piece));
    EXPECT_NEAR(geomtest::TotalArea(r.polygons), area, 1e-4 * area);
}

}  // namespace

// Straight cuts of 16, 100 and 1000-vertex polygons, with and without holes, against Boost.Geometry
// splitting the same polygon by the same line (intersection with the two half-planes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "geometry/LinearSlicer.h"
#include "geometry/PolygonTriangulator2D.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, true, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

// A wavy star of n vertices around the origin (radius 4..5); with holes, two 12-vertex rings on the
// horizontal axis, which the benchmark's cut crosses.
PolygonRef MakePolygon(int n, int holes) {
    auto p = Polygon::Make();
    for (int i = 0; i < n; ++i) {
        // Point i = n would repeat point 0, so the loop stops one short and the ring stays open.
        const double a = 2 * M_PI * i / n;
        // The sine swings the radius by 0.5 either side of 4.5, seven times per turn, so no vertex
        // is nearer than 4 to the origin.
        const double r = 4.5 + 0.5 * std::sin(7 * a);
        p->AddPoint(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
    for (int h = 0; h < holes; ++h) {
        auto hole = Polygon::Make();
        // Only two centres exist, so holes must be 0 to 2; a third would lie on top of the second.
        // Each hole reaches at most 2 + 0.8 = 2.8 from the origin, inside the star's smallest
        // radius of 4.
        const float cx = h == 0 ? -2.0f : 2.0f;
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            hole->AddPoint(cx + static_cast<float>(0.8 * std::cos(a)), static_cast<float>(0.8 * std::sin(a)));
        }
        p->AddHole(hole);
    }
    return p;
}

// Slightly tilted so the line meets no vertex exactly.
const Vec2 kFrom{-10.0f, -0.3f}, kTo{10.0f, 0.35f};

// The polygon and the cut are built once before the loop, so the time covers Slice and the release
// of its result. The cut rises 0.65 over 20 units: at x = -2 it is at y = -0.04 and at x = 2 at y
// = 0.09, well within both holes' radius of 0.8.
void BM_LinearSlice(benchmark::State& state) {
    auto polygon = MakePolygon(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Pair2f cut(MakePoint(kFrom), MakePoint(kTo));
    if (LinearSlicer::Slice(polygon, cut).polygons.size() != 2)
        state.SkipWithError("the cut must give two pieces");
    for (auto _ : state) {
        Slice2D r = LinearSlicer::Slice(polygon, cut);
        benchmark::DoNotOptimize(r.polygons.data());
    }
}

// BPolygon is declared clockwise and open, so no closing point is added; correct then turns each
// ring the way Boost expects, whatever the source's winding.
BPolygon ToBoost(const Polygon& p) {
    BPolygon out;
    for (const auto& v : p.Points()) out.outer().push_back(BPoint(v->GetX(), v->GetY()));
    for (const auto& h : p.holesList) {
        out.inners().emplace_back();
        for (const auto& v : h->Points()) out.inners().back().push_back(BPoint(v->GetX(), v->GetY()));
    }
    bg::correct(out);
    return out;
}

// A rectangle stands in for the half-plane: it runs 1000 units each way from a along the line and
// 1000 deep to one side, far beyond a star of radius 5. With side = 1 it lies to the left of a to
// b, with -1 to the right. The points a and b must differ, as their distance is a divisor.
BPolygon HalfPlane(Vec2 a, Vec2 b, double side) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const double ux = dx / len * 1e3, uy = dy / len * 1e3, nx = -uy * side, ny = ux * side;
    BPolygon half;
    half.outer() = {BPoint(a.x - ux, a.y - uy), BPoint(a.x - ux + nx, a.y - uy + ny),
                    BPoint(a.x + ux + nx, a.y + uy + ny), BPoint(a.x + ux, a.y + uy)};
    // Changing side mirrors the corners and so reverses their winding, which correct evens out.
    bg::correct(half);
    return half;
}

void BM_BoostSplit(benchmark::State& state) {
    // Converted before the loop, so the conversion to Boost's types is not timed.
    const BPolygon polygon =
        ToBoost(*MakePolygon(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const BPolygon left = HalfPlane(kFrom, kTo, 1.0), right = HalfPlane(kFrom, kTo, -1.0);
    for (auto _ : state) {
        // Fresh outputs for each pass, since intersection adds its pieces to the collection it is
        // given.
        BMulti a, b;
        bg::intersection(polygon, left, a);
        bg::intersection(polygon, right, b);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}

void BM_TriangulatePiece(benchmark::State& state) {
    for (auto _ : state) {
        // The clock stands still while the star is built, so its trigonometry does not count
        // towards the triangulation.
        state.PauseTiming();
        auto polygon = MakePolygon(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.ResumeTiming();
        MeshData m = PolygonTriangulator2D::Triangulate(*polygon, Vec2{10, 10});
        benchmark::DoNotOptimize(m.triangles.data());
    }
}

// Our cut next to Boost's at each size, so that both see the same state of a shared machine.
int RegisterCuts() {
    // The functions form the innermost loop, so the two runs for 16 vertices without holes are
    // registered together, then the two with holes, and so on: 5 x 2 x 2 = 20 runs.
    for (int n : {16, 100, 1000, 10000, 100000})
        for (int holes : {0, 2})
            for (const auto& [name, fn] :
                 {std::pair{"BM_LinearSlice", &BM_LinearSlice}, {"BM_BoostSplit", &BM_BoostSplit}})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({n, holes})
                    ->ArgNames({"vertices", "holes"})
                    ->Unit(benchmark::kMicrosecond);
    return 0;
}
// Initialising this constant registers the runs before main starts and looks for them.
const int cutsRegistered = RegisterCuts();

}  // namespace

BENCHMARK(BM_TriangulatePiece)
    ->Args({100, 2})
    ->ArgNames({"vertices", "holes"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Triangulation speed: our sweep-line CDT against CGAL's constrained Delaunay triangulation (when
// found) on the same polygons: a plank-like piece with two holes and poly2tri's test polygons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "triangulate/CdtSweep.h"

#ifdef PF_HAVE_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#endif

namespace {

// Input common to both triangulators. Rings are open: the last point joins the first without being
// repeated. There must be at least one ring, since RunSweep reads rings[0] unchecked.
struct Shape {
    std::vector<std::vector<tri::Point>> rings;  // outline first
};

std::string SharedDir() {
    // An unset or empty variable falls back to the shared folder beside the source tree.
    if (const char* env = std::getenv("PF_SHARED_DIR"); env != nullptr && *env != 0) return env;
    return std::string(PF_SOURCE_DIR) + "/../shared";
}

// poly2tri's format: "x y" per line, HOLE starts a hole.
Shape LoadDat(const std::string& name) {
    Shape s;
    // The outline's ring exists from the start, so points before the first HOLE go into it. A file
    // that cannot be opened leaves this single ring empty.
    s.rings.emplace_back();
    std::ifstream f(SharedDir() + "/testdata/poly2tri/" + name + ".dat");
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream ls(line);
        std::string first;
        // Skips blank lines.
        if (!(ls >> first)) continue;
        if (first == "HOLE") {
            s.rings.emplace_back();
            continue;
        }
        double y = 0;
        // The first word was read as text because it might have been HOLE, so it is converted only
        // now. A line without a numeric second value is dropped.
        if (ls >> y) s.rings.back().push_back({std::strtod(first.c_str(), nullptr), y});
    }
    return s;
}

// A cut plank: 6 x 1 with a slanted, slightly ragged cut at one end, 84 outline points, two round
// holes of 8 points: 100 points.
Shape Plank100() {
    // The outline runs counter-clockwise: bottom, cut, top, left end. Each side stops one step
    // before its corner and the next side begins there, so no point occurs twice; the bottom ends
    // at x = 5.8 and the cut starts at (6, 0).
    Shape s;
    std::vector<tri::Point> outline;
    for (int i = 0; i < 30; ++i) outline.push_back({i * 0.2, 0.0});  // bottom edge
    // The cut leans from x = 6.0 towards 6.3, and i % 3 shifts points by 0, 0.01 or 0.02. For i =
    // 5, x is 6 + 0.125 + 0.02 = 6.145.
    for (int i = 0; i < 12; ++i) outline.push_back({6.0 + 0.3 * i / 12.0 + 0.01 * (i % 3), i / 12.0});  // cut
    // Starts where the cut's slant ends; 30 steps of 0.21 cover the 6.3 back to x = 0, and the
    // last point is at 0.21.
    for (int i = 0; i < 30; ++i) outline.push_back({6.3 - i * 0.21, 1.0});                       // top edge
    // The sine moves points by at most 0.02 to either side. It is 0 for i = 0, so the corner is
    // exactly (0, 1), and the last point is at y = 1/12, short of the first outline point.
    for (int i = 0; i < 12; ++i) outline.push_back({0.0 - 0.02 * std::sin(i), 1.0 - i / 12.0});  // left end
    s.rings.push_back(outline);
    for (double cx : {1.5, 4.0}) {
        std::vector<tri::Point> hole;
        for (int i = 0; i < 8; ++i)
            hole.push_back({cx + 0.25 * std::cos(i * 0.785398), 0.5 + 0.25 * std::sin(i * 0.785398)});
        s.rings.push_back(hole);
    }
    return s;
}

// Shapes that scale: a smooth wavy star (radius 4..5, seven waves), the same with two 12-point round
// holes, and a random star (radius drawn per vertex in 2..5 at evenly spaced angles).
Shape WavyStar(int n, bool holes) {
    Shape s;
    s.rings.emplace_back();
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 4.5 + 0.5 * std::sin(7 * a);
        s.rings[0].push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (!holes) return s;
    // The holes reach 2.8 from the centre, while the star's vertices are at least 4 away.
    for (double cx : {-2.0, 2.0}) {
        s.rings.emplace_back();
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            s.rings.back().push_back({cx + 0.8 * std::cos(a), 0.8 * std::sin(a)});
        }
    }
    return s;
}

Shape RandomStar(int n) {
    Shape s;
    s.rings.emplace_back();
    // The seed depends only on n, so each call with the same n gives the same star, and both
    // triangulators get equal input.
    unsigned long long seed = 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(n);
    for (int i = 0; i < n; ++i) {
        // The multiplication is meant to overflow; unsigned arithmetic wraps modulo 2^64.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 53 bits, and the divisor is 2^53, so the fraction runs from 0 up to 1
        // and the radius from 2 up to 5.
        const double r = 2.0 + 3.0 * static_cast<double>(seed >> 11) / 9007199254740992.0;
        // Angles only increase, so the outline does not cross itself, however much neighbouring
        // radii differ.
        const double a = 2 * M_PI * i / n;
        s.rings[0].push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

// Any kind other than the two named ones gives the random star.
Shape Scaled(const std::string& kind, int n) {
    if (kind == "star") return WavyStar(n, false);
    if (kind == "star2h") return WavyStar(n, true);
    return RandomStar(n);
}

// The first call builds all four shapes, whichever is asked for, and they last until the program
// ends, so the reference stays valid. Callers fetch the shape before their timed loop, which keeps
// file reading out of the figures. An unknown name gives debug2.
const Shape& Get(const std::string& name) {
    static const Shape plank = Plank100();
    static const Shape dude = LoadDat("dude");
    static const Shape monkey = LoadDat("nazca_monkey");
    static const Shape debug2 = LoadDat("debug2");
    if (name == "plank100") return plank;
    if (name == "dude") return dude;
    if (name == "nazca_monkey") return monkey;
    return debug2;
}

void RunSweep(benchmark::State& state, const Shape& s) {
    size_t triangles = 0;
    for (auto _ : state) {
        // A new triangulator for each pass: setting it up, adding the holes and freeing the result
        // are timed along with the triangulation.
        tri::CdtSweep cdt(s.rings[0]);
        for (size_t r = 1; r < s.rings.size(); ++r) cdt.AddHole(s.rings[r]);
        tri::Result res = cdt.Triangulate();
        if (!res.ok) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(res.error.c_str());
            break;
        }
        triangles = res.triangles.size();
        benchmark::DoNotOptimize(res.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_CdtSweep(benchmark::State& state, const std::string& name) { RunSweep(state, Get(name)); }
// The shape is built as an argument, before RunSweep starts timing, and lives until that call
// returns.
void BM_CdtSweepScaled(benchmark::State& state, const std::string& kind) {
    RunSweep(state, Scaled(kind, static_cast<int>(state.range(0))));
}

#ifdef PF_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<int, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;

// Nesting depth by a flood from the infinite face, one level per constrained edge crossed; odd = inside.
size_t CountInside(Cdt& cdt, std::vector<Cdt::Face_handle>& queue, std::vector<Cdt::Face_handle>& next) {
    // The info field holds the flood's state: -1 for not reached, -2 for claimed by the next
    // level, otherwise the face's level. Clearing covers the infinite faces too, since the flood
    // starts from one.
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = -1;
    size_t inside = 0;
    queue.assign(1, cdt.infinite_face());
    cdt.infinite_face()->info() = 0;
    // For a plank with holes, level 0 is the space around it, level 1 the wood and level 2 the
    // inside of the holes, so only level 1 is counted.
    for (int level = 0; !queue.empty(); ++level) {
        next.clear();
        while (!queue.empty()) {
            const Cdt::Face_handle f = queue.back();
            queue.pop_back();
            if (level % 2 == 1 && !cdt.is_infinite(f)) ++inside;
            for (int i = 0; i < 3; ++i) {
                // Neighbour i lies across the edge opposite vertex i, the same edge that Edge(f,
                // i) names below.
                const Cdt::Face_handle n = f->neighbor(i);
                if (n->info() != -1) continue;
                if (cdt.is_constrained(Cdt::Edge(f, i))) {
                    // Marking it at once keeps a face with several constrained edges from being
                    // queued twice.
                    n->info() = -2;  // claimed by the next level
                    next.push_back(n);
                } else {
                    n->info() = level;
                    queue.push_back(n);
                }
            }
        }
        // Claimed faces get their real level only after the current level is used up; the swap
        // then makes them the new queue and hands the emptied vector back for reuse.
        for (const Cdt::Face_handle& f : next) f->info() = level + 1;
        std::swap(queue, next);
    }
    return inside;
}

// Flattens the rings into one point list and index pairs, before timing starts.
void RunCgal(benchmark::State& state, const Shape& s) {
    std::vector<K::Point_2> points;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (const auto& ring : s.rings) {
        const size_t start = points.size();
        for (size_t i = 0; i < ring.size(); ++i) {
            points.emplace_back(ring[i].x, ring[i].y);
            // The modulo closes each ring on its own first point. In plank100 the first hole holds
            // points 84 to 91, so its last segment is (91, 84).
            segments.emplace_back(start + i, start + (i + 1) % ring.size());
        }
    }
    // Kept outside the loop so that their memory is reused from pass to pass.
    std::vector<Cdt::Face_handle> queue, next;
    size_t triangles = 0;
    for (auto _ : state) {
        Cdt cdt;
        cdt.insert_constraints(points.begin(), points.end(), segments.begin(), segments.end());
        // CGAL triangulates the whole convex hull, so finding the faces inside the shape is part
        // of the timed work. It also makes the triangles counter cover the same region as the
        // sweep's.
        triangles = CountInside(cdt, queue, next);
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_Cgal(benchmark::State& state, const std::string& name) { RunCgal(state, Get(name)); }
void BM_CgalScaled(benchmark::State& state, const std::string& kind) {
    RunCgal(state, Scaled(kind, static_cast<int>(state.range(0))));
}
#endif

void Register() {
    for (const char* name : {"plank100", "dude", "nazca_monkey", "debug2"}) {
        // The shape's name travels as a std::string copy held by the registration, so it is still
        // there when the benchmark runs.
        benchmark::RegisterBenchmark((std::string("CdtSweep/") + name).c_str(), BM_CdtSweep,
                                     std::string(name))
            ->Unit(benchmark::kMicrosecond);
#ifdef PF_HAVE_CGAL
        benchmark::RegisterBenchmark((std::string("Cgal/") + name).c_str(), BM_Cgal, std::string(name))
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    // Growth: the same shapes at five sizes; the summary fits the exponent over them. Each size runs
    // ours and CGAL's back to back, so that both see the same load on a shared machine.
    for (const char* kind : {"star", "star2h", "random"}) {
        // Each size is a registration of its own; chaining five Arg calls on one would run all of
        // our sizes before the first of CGAL's.
        for (int n : {16, 100, 1000, 10000, 100000}) {
            benchmark::RegisterBenchmark((std::string("CdtSweepGrowth/") + kind).c_str(), BM_CdtSweepScaled,
                                         std::string(kind))
                ->ArgName("V")
                ->Arg(n)
                ->Unit(benchmark::kMicrosecond);
#ifdef PF_HAVE_CGAL
            benchmark::RegisterBenchmark((std::string("CgalGrowth/") + kind).c_str(), BM_CgalScaled,
                                         std::string(kind))
                ->ArgName("V")
                ->Arg(n)
                ->Unit(benchmark::kMicrosecond);
#endif
        }
    }
}

// Register returns nothing, so the comma supplies a value to initialise the constant with. This
// happens before main, in time for the runs to be found.
const int registered = (Register(), 0);

}  // namespace

BENCHMARK_MAIN();

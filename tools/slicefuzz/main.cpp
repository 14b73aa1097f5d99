// plankfall-slicefuzz: seeded fuzz of every slice mode against oracles of its own. Straight cuts are
// checked against half-plane clipping, free-hand convex strokes against clipping by the strokes' convex
// region, and the hole modes by area conservation. Cut lines and stroke vertices are placed deliberately
// close (1e-7 .. 0.1) to polygon vertices and edges. Exit 1 on any failure.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FixtureData.h"
#include "base/Log.h"
#include "engine/physics/PolygonDecomposer.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/LinearSlicer.h"
#include "geometry/SliceHelper.h"

namespace {

using Ring = std::vector<Vec2d>;
struct Shape {
    std::vector<Ring> rings;  // [0] outline, then holes
    double scale = 1;         // its rough size
};

double RingArea(const Ring& r) {
    double s = 0;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) s += r[j].x * r[i].y - r[i].x * r[j].y;
    return 0.5 * s;
}

// The part of ring on the left of the directed line a -> b (Sutherland-Hodgman against one half-plane;
// the clipped ring may run along the line, which leaves its area right).
Ring ClipLeft(const Ring& ring, Vec2d a, Vec2d b) {
    Ring out;
    const size_t n = ring.size();
    auto side = [&](Vec2d p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (size_t i = 0; i < n; ++i) {
        const Vec2d p = ring[(i + n - 1) % n], q = ring[i];
        const double sp = side(p), sq = side(q);
        if (sq >= 0) {
            if (sp < 0) out.push_back(p + (q - p) * (sp / (sp - sq)));
            out.push_back(q);
        } else if (sp >= 0) {
            out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
    }
    return out;
}

// Material area of rings inside the intersection of the left half-planes of the lines.
double AreaInside(const std::vector<Ring>& rings, const std::vector<std::pair<Vec2d, Vec2d>>& lines) {
    double total = 0;
    for (size_t k = 0; k < rings.size(); ++k) {
        Ring r = rings[k];
        for (const auto& [a, b] : lines) {
            if (r.size() < 3) break;
            r = ClipLeft(r, a, b);
        }
        const double area = r.size() < 3 ? 0 : std::fabs(RingArea(r));
        total += k == 0 ? area : -area;
    }
    return total;
}

std::vector<Ring> RingsOf(const Polygon& p) {
    std::vector<Ring> rings;
    auto add = [&](const PointList& pts) {
        Ring r;
        for (const auto& v : pts) r.push_back(Vec2d(v->vector));
        rings.push_back(std::move(r));
    };
    add(p.Points());
    for (const auto& h : p.holesList) add(h->Points());
    return rings;
}

PolygonRef ToPolygon(const Shape& s) {
    auto p = Polygon::Make();
    for (const Vec2d& v : s.rings[0]) p->AddPoint(Vec2(v));
    for (size_t k = 1; k < s.rings.size(); ++k) {
        auto h = Polygon::Make();
        for (const Vec2d& v : s.rings[k]) h->AddPoint(Vec2(v));
        p->AddHole(h);
    }
    return p;
}

// Rings as the collider would get them: they must be accepted.
bool ColliderAccepts(const Polygon& p) {
    std::vector<std::vector<Vec2>> paths;
    auto add = [&](const PointList& pts) {
        std::vector<Vec2> path;
        for (const auto& v : pts) path.push_back(v->vector);
        paths.push_back(std::move(path));
    };
    add(p.Points());
    for (const auto& h : p.holesList) add(h->Points());
    return engine::PolygonDecomposer::DecomposeCleaned(paths).ok();
}

class Fuzz {
public:
    explicit Fuzz(uint64_t seed) : rng_(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // A distance between 1e-7 and 0.1, even in its exponent.
    double Near() { return std::pow(10.0, Uniform(-7, -1)); }

    // A star-shaped outline (its edges stay clear of the centre region), with up to two holes there.
    Shape Star() {
        Shape s;
        s.scale = std::pow(10.0, Uniform(-0.5, 1));
        const Vec2d c{Uniform(-5, 5), Uniform(-5, 5)};
        const int n = Int(3, 40);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(Uniform(0, 2 * M_PI));
        std::sort(angles.begin(), angles.end());
        Ring outline;
        for (double a : angles) {
            const double r = s.scale * Uniform(0.6, 1.0);
            outline.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        // Gaps over 60 degrees would let an edge pass near the holes.
        for (size_t i = 0; i < angles.size(); ++i) {
            const double next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * M_PI;
            if (next - angles[i] > M_PI / 3) return Star();
        }
        s.rings.push_back(Snapped(outline));
        const int holes = Int(0, 2);
        for (int h = 0; h < holes; ++h) {
            const Vec2d hc{c.x + (h == 0 ? -0.3 : 0.3) * s.scale, c.y};
            const int m = Int(3, 10);
            const double rot = Uniform(0, 2 * M_PI);
            Ring hole;
            for (int i = 0; i < m; ++i) {
                const double a = rot + 2 * M_PI * i / m, r = s.scale * Uniform(0.05, 0.15);
                hole.push_back({hc.x + r * std::cos(a), hc.y + r * std::sin(a)});
            }
            s.rings.push_back(Snapped(hole));
        }
        return s;
    }

    Shape Pick(const std::vector<Shape>& external) {
        if (external.empty() || Int(0, 3) != 0) return Star();
        return external[static_cast<size_t>(Int(0, static_cast<int>(external.size()) - 1))];
    }

    // A point close to a vertex or an edge of the shape: the place a cut is aimed at.
    Vec2d Target(const Shape& s) {
        const Ring& r = s.rings[static_cast<size_t>(Int(0, static_cast<int>(s.rings.size()) - 1))];
        const size_t i = static_cast<size_t>(Int(0, static_cast<int>(r.size()) - 1));
        Vec2d p = r[i];
        if (Int(0, 1)) {
            const Vec2d q = r[(i + 1) % r.size()];
            p = p + (q - p) * Uniform(0, 1);
        }
        const double a = Uniform(0, 2 * M_PI), d = Near();
        return {p.x + d * std::cos(a), p.y + d * std::sin(a)};
    }

private:
    // Float coordinates, as the game has them.
    static Ring Snapped(Ring r) {
        for (Vec2d& v : r) v = Vec2d(Vec2(v));
        return r;
    }
    std::mt19937_64 rng_;
};

struct Extent {
    Vec2d lo{1e30, 1e30}, hi{-1e30, -1e30};
    double Diagonal() const { return std::hypot(hi.x - lo.x, hi.y - lo.y); }
};
Extent ExtentOf(const Shape& s) {
    Extent e;
    for (const Vec2d& v : s.rings[0]) {
        e.lo = {std::fmin(e.lo.x, v.x), std::fmin(e.lo.y, v.y)};
        e.hi = {std::fmax(e.hi.x, v.x), std::fmax(e.hi.y, v.y)};
    }
    return e;
}

// Loads the shared external polygons, scaled to a size of about 10 and kept when the collider takes them.
std::vector<Shape> LoadExternal() {
    std::vector<Shape> shapes;
    for (const fixture::File& file : fixture::ListFixtures()) {
        const fixture::Rings loaded = fixture::Load(file);
        if (loaded.rings.empty() || loaded.rings[0].size() < 3 || loaded.rings[0].size() > 2000) continue;
        Shape s;
        for (const auto& ring : loaded.rings) {
            Ring r;
            for (const auto& [x, y] : ring) r.push_back({x, y});
            s.rings.push_back(std::move(r));
        }
        const Extent ex = ExtentOf(s);
        const double k = 10.0 / std::fmax(ex.Diagonal(), 1e-30);
        const Vec2d mid = (ex.lo + ex.hi) * 0.5;
        std::vector<std::vector<Vec2>> paths;
        for (Ring& r : s.rings) {
            std::vector<Vec2> path;
            for (Vec2d& v : r) {
                v = Vec2d(Vec2((v - mid) * k));
                path.push_back(Vec2(v));
            }
            paths.push_back(std::move(path));
        }
        if (!engine::PolygonDecomposer::Decompose(paths).ok) continue;
        s.scale = 5;
        shapes.push_back(std::move(s));
    }
    return shapes;
}

bool verbose = false;

void Dump(const Shape& s, const std::vector<Vec2d>& cut) {
    if (!verbose) return;
    std::printf("shape");
    for (const Ring& r : s.rings) {
        std::printf(" [");
        for (const Vec2d& v : r) std::printf("(%.9g,%.9g)", v.x, v.y);
        std::printf("]");
    }
    std::printf("\ncut");
    for (const Vec2d& v : cut) std::printf(" (%.9g,%.9g)", v.x, v.y);
    std::printf("\n");
}

void DumpPieces(const Slice2D& r) {
    if (!verbose) return;
    for (const PolygonRef& p : r.polygons) {
        std::printf("piece");
        for (const Ring& ring : RingsOf(*p)) {
            std::printf(" [");
            for (const Vec2d& v : ring) std::printf("(%.9g,%.9g)", v.x, v.y);
            std::printf("]");
        }
        std::printf("\n");
    }
}

struct Tally {
    long cases = 0, cut = 0, whole = 0, failures = 0;
    std::map<std::string, long> kinds;
};

void Fail(Tally& t, const char* mode, uint64_t caseSeed, const std::string& kind, const std::string& detail) {
    ++t.failures;
    if (t.kinds[kind]++ < 5)
        std::printf("FAIL %s case %llu: %s %s\n", mode, static_cast<unsigned long long>(caseSeed),
                    kind.c_str(), detail.c_str());
}

double Total(const std::vector<Ring>& rings) { return AreaInside(rings, {}); }

// Pieces against a convex region (the left of every line): each lies on one side, and the areas per
// side match the oracle's. A refusal counts when both sides hold material.
void CheckAgainstRegion(Tally& t, const char* mode, uint64_t caseSeed, const Shape& shape, const Slice2D& r,
                        const std::vector<std::pair<Vec2d, Vec2d>>& lines) {
    const double total = Total(shape.rings);
    const double in = AreaInside(shape.rings, lines);
    // Pieces hold float points: each crossing point may move by a float step of its coordinates, which
    // on a small shape far from the origin is more than 1e-6 of its area.
    const Extent ex = ExtentOf(shape);
    const double magnitude = std::fmax(std::fmax(std::fabs(ex.lo.x), std::fabs(ex.hi.x)),
                                       std::fmax(std::fabs(ex.lo.y), std::fabs(ex.hi.y)));
    const double rounding =
        static_cast<double>(r.collisions.size()) * FLT_EPSILON * magnitude * ex.Diagonal();
    const double tol = std::fmax(1e-6 * total, rounding);
    char buf[200];
    if (r.polygons.empty()) {
        ++t.whole;
        if (in > tol && total - in > tol) {
            std::snprintf(buf, sizeof buf, "sides %.6g/%.6g", in, total - in);
            Fail(t, mode, caseSeed, "refused", buf);
        }
        return;
    }
    ++t.cut;
    double pieceIn = 0, pieceOut = 0;
    for (const PolygonRef& piece : r.polygons) {
        const std::vector<Ring> rings = RingsOf(*piece);
        const double area = Total(rings), a = AreaInside(rings, lines);
        if (std::fmin(a, area - a) > tol) {
            std::snprintf(buf, sizeof buf, "piece %.6g has %.6g inside", area, a);
            Fail(t, mode, caseSeed, "straddling", buf);
        }
        (a > area - a ? pieceIn : pieceOut) += area;
        if (!ColliderAccepts(*piece)) Fail(t, mode, caseSeed, "collider", "piece refused by the decomposer");
    }
    if (std::fabs(pieceIn - in) > tol || std::fabs(pieceOut - (total - in)) > tol) {
        std::snprintf(buf, sizeof buf, "sides %.9g/%.9g, expected %.9g/%.9g", pieceIn, pieceOut, in,
                      total - in);
        Fail(t, mode, caseSeed, "side areas", buf);
    }
}

void Straight(Fuzz& f, Tally& t, uint64_t caseSeed, const std::vector<Shape>& external) {
    const Shape shape = f.Pick(external);
    const Extent ex = ExtentOf(shape);
    const Vec2d p = f.Target(shape);
    const double a = f.Uniform(0, 2 * M_PI), reach = 2 * ex.Diagonal() + 1;
    const Vec2d d{std::cos(a), std::sin(a)};
    const Vec2 A = Vec2(p - d * reach), B = Vec2(p + d * reach);
    Dump(shape, {Vec2d(A), Vec2d(B)});
    const Slice2D r = LinearSlicer::Slice(ToPolygon(shape), Pair2f(MakePoint(A), MakePoint(B)));
    DumpPieces(r);
    ++t.cases;
    CheckAgainstRegion(t, "straight", caseSeed, shape, r, {{Vec2d(A), Vec2d(B)}});
}

void Freehand(Fuzz& f, Tally& t, uint64_t caseSeed, const std::vector<Shape>& external) {
    const Shape shape = f.Pick(external);
    const Extent ex = ExtentOf(shape);
    // A chain turning one way by less than 170 degrees in all, with one inner vertex on a target.
    const int segments = f.Int(2, 8);
    const double turn = f.Uniform(0, 170 * M_PI / 180) * (f.Int(0, 1) ? 1 : -1);
    std::vector<double> turns(static_cast<size_t>(segments - 1));
    double sum = 0;
    for (double& x : turns) sum += (x = f.Uniform(0.05, 1));
    double heading = f.Uniform(0, 2 * M_PI);
    std::vector<Vec2d> chain{{0, 0}};
    for (int i = 1; i < segments - 1 + 1; ++i) {
        const double len = shape.scale * f.Uniform(0.05, 0.6);
        chain.push_back(chain.back() + Vec2d{std::cos(heading), std::sin(heading)} * len);
        if (i - 1 < static_cast<int>(turns.size())) heading += turn * turns[static_cast<size_t>(i - 1)] / sum;
    }
    // chain holds the inner vertices; aim one of them at the target.
    const Vec2d target = f.Target(shape);
    const Vec2d shift = target - chain[static_cast<size_t>(f.Int(0, static_cast<int>(chain.size()) - 1))];
    for (Vec2d& v : chain) v = Vec2d(Vec2(v + shift));
    const double reach = 2 * ex.Diagonal() + 1;
    auto dir = [](Vec2d from, Vec2d to) { return (to - from).Normalized(); };
    Vec2d startDir = chain.size() > 1 ? dir(chain[1], chain[0]) : Vec2d{1, 0};
    Vec2d endDir = chain.size() > 1 ? dir(chain[chain.size() - 2], chain.back()) : Vec2d{-1, 0};
    std::vector<Vec2d> stroke{Vec2d(Vec2(chain.front() + startDir * reach))};
    stroke.insert(stroke.end(), chain.begin(), chain.end());
    stroke.push_back(Vec2d(Vec2(chain.back() + endDir * reach)));
    // The convex side is on the left of each segment for a left-turning chain, else on the right.
    std::vector<std::pair<Vec2d, Vec2d>> lines;
    for (size_t i = 1; i < stroke.size(); ++i)
        lines.push_back(turn >= 0 ? std::pair{stroke[i - 1], stroke[i]}
                                  : std::pair{stroke[i], stroke[i - 1]});
    PointList points;
    for (const Vec2d& v : stroke) points.push_back(MakePoint(Vec2(v)));
    Dump(shape, stroke);
    // Regular strokes leave bites from a hole uncut by design; with holes the oracle holds for the mode
    // that cuts them.
    SliceOptions options;
    if (shape.rings.size() > 1) options.complexSliceType = SliceType::FillSlicedHole;
    const Slice2D r = ComplexSlicer::Slice(ToPolygon(shape), points, options);
    DumpPieces(r);
    ++t.cases;
    CheckAgainstRegion(t, "freehand", caseSeed, shape, r, lines);
}

// Loops inside the material and bites from holes with the hole modes: no material is made or lost.
void Holes(Fuzz& f, Tally& t, uint64_t caseSeed, const std::vector<Shape>& external) {
    const Shape shape = f.Pick(external);
    const double total = Total(shape.rings);
    SliceOptions options;
    options.complexSliceType = f.Int(0, 1) ? SliceType::FillSlicedHole : SliceType::SliceHole;
    // A closed loop around a target, drawn a little past its start so that it crosses itself.
    const Vec2d c = f.Target(shape);
    const double radius = shape.scale * f.Uniform(0.02, 0.4);
    const int n = f.Int(4, 16);
    PointList stroke;
    const double rot = f.Uniform(0, 2 * M_PI);
    for (int i = 0; i <= n + 1; ++i) {
        const double a = rot + 2 * M_PI * i / n, rr = radius * (i == 0 ? 1.3 : i == n + 1 ? 0.7 : 1.0);
        stroke.push_back(MakePoint(Vec2(Vec2d{c.x + rr * std::cos(a), c.y + rr * std::sin(a)})));
    }
    const Slice2D r = ComplexSlicer::Slice(ToPolygon(shape), stroke, options);
    ++t.cases;
    if (r.polygons.empty()) {
        ++t.whole;
        return;
    }
    ++t.cut;
    double sum = 0;
    for (const PolygonRef& piece : r.polygons) {
        sum += Total(RingsOf(*piece));
        if (!ColliderAccepts(*piece))
            Fail(t, "holes", caseSeed, "collider", "piece refused by the decomposer");
    }
    const bool fill = options.complexSliceType == SliceType::FillSlicedHole;
    char buf[160];
    std::snprintf(buf, sizeof buf, "pieces %.9g for %.9g (%s)", sum, total, fill ? "fill" : "hole");
    if (fill ? std::fabs(sum - total) > 1e-6 * total : sum > total * (1 + 1e-6))
        Fail(t, "holes", caseSeed, "area", buf);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: plankfall-slicefuzz --seed S --count N [--mode straight|freehand|holes|all] "
                 "[--verbose 1]\n(external polygons from $PF_SHARED_DIR/testdata)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    long count = 1000;
    std::string mode = "all";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        char* end = nullptr;
        if (arg == "--seed") {
            seed = std::strtoull(value.c_str(), &end, 10);
        } else if (arg == "--count") {
            count = std::strtol(value.c_str(), &end, 10);
            if (count < 0) return Usage();
        } else if (arg == "--mode") {
            mode = value;
            if (mode != "straight" && mode != "freehand" && mode != "holes" && mode != "all") return Usage();
            end = nullptr;
        } else if (arg == "--verbose") {
            verbose = value != "0";
        } else {
            return Usage();
        }
        if (end && *end) return Usage();
    }
    Log::SetQuiet(!verbose);
    const std::vector<Shape> external = LoadExternal();
    struct Mode {
        const char* name;
        void (*run)(Fuzz&, Tally&, uint64_t, const std::vector<Shape>&);
    };
    const Mode modes[] = {{"straight", Straight}, {"freehand", Freehand}, {"holes", Holes}};
    long failures = 0;
    for (const Mode& m : modes) {
        if (mode != "all" && mode != m.name) continue;
        Tally t;
        for (long i = 0; i < count; ++i) {
            // Each case has its own seed, so one failure can be replayed alone (--count 1 --seed that).
            const uint64_t caseSeed = seed + static_cast<uint64_t>(i);
            Fuzz f(caseSeed * 0x9E3779B97F4A7C15ULL + std::strlen(m.name));
            m.run(f, t, caseSeed, external);
        }
        std::printf("%s: %ld cases, %ld cut, %ld whole, %ld failures", m.name, t.cases, t.cut, t.whole,
                    t.failures);
        for (const auto& [kind, n] : t.kinds) std::printf(", %s %ld", kind.c_str(), n);
        std::printf("\n");
        failures += t.failures;
    }
    std::printf("external polygons: %zu\n", external.size());
    return failures ? 1 : 0;
}

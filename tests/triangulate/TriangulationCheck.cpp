// Edge maps over the result triangles, shoelace areas and an extended-precision in-circle test.
#include "TriangulationCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "triangulate/Predicates.h"

namespace {

// Checks a triangulation against its input polygon and answers with the first broken rule as text,
// or an empty string. Verify numbers the input points, merges those at one place, then fills a map
// of directed edges while it checks each triangle. Ring edges are then looked up in that map and
// collected as constrained. That set must be complete before the last loop, which uses it to
// accept border edges and to exempt inner ones from the circle test.
uint64_t Key(int a, int b) {
    // Going through uint32_t keeps a negative b from sign-extending over the half that holds a.
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}
uint64_t UKey(int a, int b) { return a < b ? Key(a, b) : Key(b, a); }

// Sums cross products of neighbouring points, twice the signed area, and drops the sign so that
// winding does not matter. The square (0,0), (2,0), (2,2), (0,2) sums 0 + 4 + 4 + 0 = 8 and gives
// 4. The ring must not be empty.
double RingArea(const std::vector<tri::Point>& r) {
    // Relative to the first point, so that far-off polygons keep their digits.
    long double s = 0;
    const tri::Point& o = r[0];
    for (size_t i = 0; i < r.size(); ++i) {
        const tri::Point& p = r[i];
        const tri::Point& q = r[(i + 1) % r.size()];
        s += (static_cast<long double>(p.x) - o.x) * (static_cast<long double>(q.y) - o.y) -
             (static_cast<long double>(q.x) - o.x) * (static_cast<long double>(p.y) - o.y);
    }
    return static_cast<double>(std::fabs(s) / 2);
}

// Relative in-circle value: > 0 means d is inside the circle of the counter-clockwise a, b, c.
long double InCircleRelative(const tri::Point& a, const tri::Point& b, const tri::Point& c,
                             const tri::Point& d) {
    const long double adx = static_cast<long double>(a.x) - d.x, ady = static_cast<long double>(a.y) - d.y;
    const long double bdx = static_cast<long double>(b.x) - d.x, bdy = static_cast<long double>(b.y) - d.y;
    const long double cdx = static_cast<long double>(c.x) - d.x, cdy = static_cast<long double>(c.y) - d.y;
    const long double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
    const long double det =
        al * (bdx * cdy - cdx * bdy) + bl * (cdx * ady - adx * cdy) + cl * (adx * bdy - bdx * ady);
    // The terms of det with every product made positive, so the quotient stays within -1 to 1 and
    // one tolerance fits triangles of any size. For a (0,0), b (1,0), c (0,1), d (0.5,0.5) it is
    // 0.5 / 0.75.
    const long double perm = al * (std::fabs(bdx * cdy) + std::fabs(cdx * bdy)) +
                             bl * (std::fabs(cdx * ady) + std::fabs(adx * cdy)) +
                             cl * (std::fabs(adx * bdy) + std::fabs(bdx * ady));
    return perm > 0 ? det / perm : 0;
}

}  // namespace

// Ring 0 is the outline and must exist. Repeated neighbours add a zero cross product, so the raw
// rings serve without the skipping done in Verify.
double TriangulationCheck::ExpectedArea(const PolygonInput& in) {
    double a = RingArea(in.rings[0]);
    for (size_t r = 1; r < in.rings.size(); ++r) a -= RingArea(in.rings[r]);
    return a;
}

std::string TriangulationCheck::Verify(const PolygonInput& in, const tri::Result& result) {
    if (!result.ok) return "refused: " + result.error;
    std::vector<tri::Point> pts;
    std::vector<std::pair<int, int>> ringEdges;
    std::vector<char> used;
    for (const auto& ring : in.rings) {
        // Same rule as the triangulator: a point equal to the previous kept one is skipped.
        std::vector<int> kept;
        for (const tri::Point& p : ring) {
            const int i = static_cast<int>(pts.size());
            const bool dup = !kept.empty() && pts[kept.back()].x == p.x && pts[kept.back()].y == p.y;
            // A skipped point still takes an index, so that positions in pts match the numbering
            // the triangles use.
            pts.push_back(p);
            used.push_back(!dup);
            if (!dup) kept.push_back(i);
        }
        // A ring closed by repeating its first point loses that last copy: points 0, 1, 2 and a
        // copy of 0 leave the edges 0-1, 1-2, 2-0.
        if (kept.size() > 1 && pts[kept.front()].x == pts[kept.back()].x &&
            pts[kept.front()].y == pts[kept.back()].y) {
            used[kept.back()] = 0;
            kept.pop_back();
        }
        for (size_t k = 0; k < kept.size(); ++k) ringEdges.push_back({kept[k], kept[(k + 1) % kept.size()]});
    }
    for (const tri::Point& p : in.steiner) pts.push_back(p), used.push_back(1);
    const int n = static_cast<int>(pts.size());
    // Points at the same place are one vertex: the first of them by index.
    std::vector<int> rep(n, -1);
    {
        std::map<std::pair<double, double>, int> first;
        for (int i = 0; i < n; ++i) {
            if (!used[i]) continue;
            // emplace keeps an entry already there, and i rises, so the lowest used index at a
            // place wins. Skipped points keep -1.
            rep[i] = first.emplace(std::make_pair(pts[i].x, pts[i].y), i).first->second;
        }
    }
    for (auto& [a, b] : ringEdges) a = rep[a], b = rep[b];

    std::unordered_map<uint64_t, int> directed;  // directed edge -> its triangle
    directed.reserve(result.triangles.size() * 3);
    std::vector<char> seen(n, 0);
    long double area = 0;
    for (size_t t = 0; t < result.triangles.size(); ++t) {
        const tri::Triangle& tr = result.triangles[t];
        const int v[3] = {tr.a, tr.b, tr.c};
        for (int x : v) {
            if (x < 0 || x >= n || !used[x] || rep[x] != x)
                return "triangle " + std::to_string(t) + " has a bad index " + std::to_string(x);
            seen[x] = 1;
        }
        if (tri::Predicates::Orient(pts[v[0]], pts[v[1]], pts[v[2]]) <= 0)
            return "triangle " + std::to_string(t) + " is degenerate or clockwise";
        area += (static_cast<long double>(pts[v[1]].x) - pts[v[0]].x) *
                    (static_cast<long double>(pts[v[2]].y) - pts[v[0]].y) -
                (static_cast<long double>(pts[v[1]].y) - pts[v[0]].y) *
                    (static_cast<long double>(pts[v[2]].x) - pts[v[0]].x);
        for (int k = 0; k < 3; ++k) {
            // Counter-clockwise neighbours run along their shared edge in opposite directions. The
            // same direction twice means two triangles on one side of the edge, so they overlap.
            if (!directed.emplace(Key(v[k], v[(k + 1) % 3]), static_cast<int>(t)).second)
                return "edge " + std::to_string(v[k]) + "-" + std::to_string(v[(k + 1) % 3]) +
                       " is used twice in one direction";
        }
    }
    // used is tested first because rep is -1 for a skipped point.
    for (int i = 0; i < n; ++i)
        if (used[i] && !seen[rep[i]]) return "point " + std::to_string(i) + " is in no triangle";
    const double expected = ExpectedArea(in);
    // Besides 1e-9 relative, allow for rounding in the sums themselves: it matters only for slivers
    // whose area is far below their extent squared.
    double extent = 0;
    for (const tri::Point& p : pts)
        extent = std::max({extent, std::fabs(p.x - pts[0].x), std::fabs(p.y - pts[0].y)});
    const double got = static_cast<double>(area / 2);
    // For a 10 by 10 square with 4 points the allowance is 1e-7 + 4e-13.
    if (std::fabs(got - expected) > 1e-9 * std::fabs(expected) + 1e-15 * n * extent * extent)
        return "area " + std::to_string(got) + " differs from " + std::to_string(expected);

    auto hasEdge = [&](int a, int b) { return directed.count(Key(a, b)) || directed.count(Key(b, a)); };
    std::unordered_set<uint64_t> constrained;
    for (auto [a, b] : ringEdges) {
        if (hasEdge(a, b)) {
            constrained.insert(UKey(a, b));
            continue;
        }
        // Split at the input points lying on it.
        std::vector<std::pair<double, int>> on;
        const tri::Point& A = pts[a];
        const tri::Point& B = pts[b];
        for (int i = 0; i < n; ++i) {
            if (!used[i] || rep[i] != i || i == a || i == b || tri::Predicates::Orient(A, B, pts[i]) != 0)
                continue;
            // A dot product, not divided by the length: for A (0,0), B (4,0) and a point (1,0), t
            // is 4 and len2 is 16. The strict bounds keep only points between the ends.
            const double t = ((pts[i].x - A.x) * (B.x - A.x) + (pts[i].y - A.y) * (B.y - A.y));
            const double len2 = (B.x - A.x) * (B.x - A.x) + (B.y - A.y) * (B.y - A.y);
            if (t > 0 && t < len2) on.push_back({t, i});
        }
        std::sort(on.begin(), on.end());
        int prev = a;
        // Added after the sort, so b ends the chain although its 0 would sort first. The loop
        // below does not read t.
        on.push_back({0, b});
        for (auto [t, i] : on) {
            if (!hasEdge(prev, i))
                return "ring edge " + std::to_string(a) + "-" + std::to_string(b) + " is missing";
            constrained.insert(UKey(prev, i));
            prev = i;
        }
    }
    for (const auto& [key, t] : directed) {
        const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
        const auto twin = directed.find(Key(b, a));
        if (twin == directed.end()) {
            if (!constrained.count(UKey(a, b)))
                return "edge " + std::to_string(a) + "-" + std::to_string(b) +
                       " bounds the result but is no ring edge";
            continue;
        }
        // An inner edge is stored in both directions, so only the one with a < b is tested.
        // Constrained edges must stay whatever the circle says.
        if (a > b || constrained.count(UKey(a, b))) continue;
        const tri::Triangle& t1 = result.triangles[t];
        const tri::Triangle& t2 = result.triangles[twin->second];
        const int d = t2.a != a && t2.a != b ? t2.a : (t2.b != a && t2.b != b ? t2.b : t2.c);
        // Four points on one circle give 0 and pass with either diagonal; the margin absorbs
        // rounding.
        if (InCircleRelative(pts[t1.a], pts[t1.b], pts[t1.c], pts[d]) > 1e-10)
            return "edge " + std::to_string(a) + "-" + std::to_string(b) + " is not Delaunay";
    }
    return {};
}

// PolygonDecomposer: path checks, even-odd grouping, triangulation and greedy convex merging.
#include "engine/physics/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "triangulate/FallbackChain.h"

namespace engine {

namespace {

using P = Vec2d;

// Turns closed paths into convex counter-clockwise parts and a triangle list, with every
// orientation test resting on the sign of Cross, positive for a left turn. Decompose checks the
// paths, groups the rings into solids and holes by nesting depth, triangulates each group and
// merges its triangles, or cuts a convex outline straight into fans. The check has to come first:
// grouping looks at one point per ring, which is enough only when no rings meet. DecomposeCleaned
// wraps this with retries on mended paths and finally on a hull. No state is kept between calls.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise rings. The unit square from (0,0) by way of (1,0)
// gives terms 0, 1, 1, 0 and so an area of 1.
double SignedArea(const std::vector<P>& r) {
    double s = 0;
    for (size_t i = 0, n = r.size(); i < n; ++i) {
        const P& a = r[i];
        const P& b = r[(i + 1) % n];
        s += a.x * b.y - a.y * b.x;
    }
    return s * 0.5;
}

bool OnSegment(P p, P q, P r) {  // r collinear with pq: does it lie on the closed segment?
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
}

// Closed segments ab and cd share a point (touching and collinear overlap included).
bool SegmentsMeet(P a, P b, P c, P d) {
    // Segments whose bounding boxes are apart cannot meet. The comparisons are strict, so boxes
    // that only touch go on to the exact tests.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero puts an end point on the other segment's line; OnSegment then tells a real touch from
    // merely being in line with it.
    if (d1 == 0 && OnSegment(c, d, a)) return true;
    if (d2 == 0 && OnSegment(c, d, b)) return true;
    if (d3 == 0 && OnSegment(a, b, c)) return true;
    if (d4 == 0 && OnSegment(a, b, d)) return true;
    return false;
}

// Crossing number; the point is known not to lie on the ring.
bool PointInRing(P p, const std::vector<P>& r) {
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        // Counts edges crossed by a ray towards larger x. An end at exactly the ray's height
        // counts as below, so a vertex shared by two edges is not counted double, and horizontal
        // edges never reach the division.
        if ((r[i].y > p.y) != (r[j].y > p.y)) {
            double x = r[j].x + (p.y - r[j].y) * (r[i].x - r[j].x) / (r[i].y - r[j].y);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

// Edges of one ring: non-adjacent edges must not meet, adjacent ones must not fold back.
bool SelfCrosses(const std::vector<P>& r) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        P a = r[i], b = r[(i + 1) % n], c = r[(i + 2) % n];
        // A spike: the next edge runs back along this one.
        if (Cross(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) return true;
        // Takes each pair of edges once and leaves out edge i + 1, which shares point b. In a quad
        // that leaves the pairs 0-2 and 1-3; a triangle has none and depends on the spike test
        // alone.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // adjacent through the closing edge
            if (SegmentsMeet(a, b, r[j], r[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Compares edges only, so a ring lying wholly inside another does not meet it. That is what lets
// holes pass the check.
bool RingsMeet(const std::vector<P>& r, const std::vector<P>& s) {
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = 0; j < s.size(); ++j)
            if (SegmentsMeet(r[i], r[(i + 1) % r.size()], s[j], s[(j + 1) % s.size()])) return true;
    return false;
}

// Points on a straight run are accepted. Left turns alone would also accept a five-pointed star
// drawn in one stroke, so the ring must already have passed SelfCrosses.
bool IsConvexCcw(const std::vector<P>& r) {
    for (size_t i = 0, n = r.size(); i < n; ++i)
        if (Cross(r[(i + n - 1) % n], r[i], r[(i + 1) % n]) < 0) return false;
    return true;
}

struct Tri {
    int a, b, c;
};

// Greedy Hertel-Mehlhorn: removes shared edges while the union stays convex and small enough.
std::vector<std::vector<int>> MergeTriangles(const std::vector<P>& pts, const std::vector<Tri>& tris,
                                             int maxVertices) {
    std::vector<std::vector<int>> parts;
    std::map<std::pair<int, int>, int> owner;  // directed edge -> part
    for (const Tri& t : tris) {
        if (Cross(pts[t.a], pts[t.b], pts[t.c]) <= 0) continue;  // flat slivers carry nothing
        int id = static_cast<int>(parts.size());
        parts.push_back({t.a, t.b, t.c});
        // All kept triangles are counter-clockwise, so two neighbours run along their shared edge
        // in opposite directions and each direction has its own owner.
        owner[{t.a, t.b}] = id;
        owner[{t.b, t.c}] = id;
        owner[{t.c, t.a}] = id;
    }
    std::vector<std::pair<int, int>> diagonals;
    for (const auto& poly : parts)
        for (size_t i = 0; i < 3; ++i) {
            int u = poly[i], v = poly[(i + 1) % 3];
            // The test u < v lists a shared edge once, not once from each side. An edge without an
            // opposite twin lies on the boundary and is never a candidate.
            if (u < v && owner.count({v, u})) diagonals.push_back({u, v});
        }
    std::vector<bool> alive(parts.size(), true);
    auto turnOk = [&](int a, int b, int c) {
        P pa = pts[a], pb = pts[b], pc = pts[c];
        double l1 = std::hypot(pb.x - pa.x, pb.y - pa.y), l2 = std::hypot(pc.x - pb.x, pc.y - pb.y);
        // Dividing by both lengths would give the sine of the turn, so the tolerance does not
        // depend on the size of the shape. Straight corners pass, and so do right turns as small
        // as rounding error.
        return Cross(pa, pb, pc) >= -1e-12 * l1 * l2;
    };
    for (auto [u, v] : diagonals) {
        auto iu = owner.find({u, v}), iv = owner.find({v, u});
        if (iu == owner.end() || iv == owner.end()) continue;
        int p = iu->second, q = iv->second;
        // Both sides may already be one part when an earlier merge joined them across another
        // edge.
        if (p == q) continue;
        const std::vector<int>& P1 = parts[p];
        const std::vector<int>& Q1 = parts[q];
        // The points u and v occur in both parts, hence the minus 2: parts of 5 and 5 give 8
        // vertices and fit a limit of 8, while 6 and 5 give 9 and do not.
        if (static_cast<int>(P1.size() + Q1.size()) - 2 > maxVertices) continue;
        // P runs ... u, v ...; Q runs ... v, u .... The union: v ... u along P, then Q after u up to v.
        size_t pv = std::find(P1.begin(), P1.end(), v) - P1.begin();
        size_t qu = std::find(Q1.begin(), Q1.end(), u) - Q1.begin();
        std::vector<int> merged;
        // With P {0,2,3}, Q {0,1,2}, u = 0 and v = 2, this copies 2, 3, 0 from P, and the next
        // loop adds 1 from Q, leaving out its u and v. The union is 2, 3, 0, 1.
        for (size_t k = 0; k < P1.size(); ++k) merged.push_back(P1[(pv + k) % P1.size()]);  // v ... u
        for (size_t k = 1; k + 1 < Q1.size(); ++k) merged.push_back(Q1[(qu + k) % Q1.size()]);
        const size_t m = merged.size();
        size_t iuM = P1.size() - 1;  // position of u
        // Joining changes the angle only at u and v; the other corners keep the turn they had in P
        // or Q.
        bool ok = turnOk(merged[iuM - 1], u, merged[(iuM + 1) % m]) && turnOk(merged[m - 1], v, merged[1]);
        if (!ok) continue;
        owner.erase({u, v});
        owner.erase({v, u});
        // Q's outer edges now belong to p, so later diagonals find the merged part. The edge from
        // v to u was erased just above, which is why a find may miss.
        for (size_t k = 0; k < Q1.size(); ++k) {
            auto e = owner.find({Q1[k], Q1[(k + 1) % Q1.size()]});
            if (e != owner.end()) e->second = p;
        }
        // P1 and Q1 refer to these two entries, so they may be overwritten only after the last
        // read. The emptied entry stays in place because owner stores positions in parts.
        parts[p] = std::move(merged);
        parts[q].clear();
        alive[q] = false;
    }
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < parts.size(); ++i)
        if (alive[i]) out.push_back(std::move(parts[i]));
    return out;
}

}  // namespace

std::string PolygonDecomposer::CheckPath(const std::vector<Vec2>& path) {
    if (path.size() < 3) return "fewer than 3 points";
    // Has to come before the sort, since a NaN would break the ordering that std::sort requires.
    for (Vec2 v : path)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "non-finite point";
    // Sorting a copy brings equal points next to each other wherever they stand in the path, and
    // leaves the path's own order alone for the later tests.
    std::vector<Vec2> sorted = path;
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] == sorted[i - 1]) return "repeated point";
    std::vector<P> r;
    for (Vec2 v : path) r.push_back(Vec2d(v));
    double area = SignedArea(r);
    double extent = 0;
    for (const P& p : r) extent = std::max({extent, std::fabs(p.x - r[0].x), std::fabs(p.y - r[0].y)});
    // The limit grows with the square of the extent, so a long sliver is judged by its
    // proportions: extent 10 needs an area above 1e-10, while extents up to 1 need more than
    // 1e-12.
    if (!(std::fabs(area) > 1e-12 * std::max(1.0, extent * extent))) return "zero area";
    if (SelfCrosses(r)) return "self-crossing";
    return {};
}

std::string PolygonDecomposer::CheckPaths(const std::vector<std::vector<Vec2>>& paths,
                                          std::vector<Ring>& rings) {
    rings.clear();
    // Skipped empty paths make ring numbers differ from path numbers; this leads back to the
    // caller's numbering for the message.
    std::vector<size_t> pathIndex;
    int first = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        // Each ring remembers how many points come before it. Paths of 4, 0 and 3 points give two
        // rings, with first 0 and 4.
        const int start = first;
        first += static_cast<int>(paths[i].size());
        if (paths[i].empty()) continue;
        if (std::string why = CheckPath(paths[i]); !why.empty())
            return "path " + std::to_string(i) + ": " + why;
        Ring ring;
        for (Vec2 v : paths[i]) ring.points.push_back(Vec2d(v));
        ring.first = start;
        rings.push_back(std::move(ring));
        pathIndex.push_back(i);
    }
    // Across paths: no shared points, no touching edges.
    for (size_t i = 0; i < rings.size(); ++i)
        for (size_t j = i + 1; j < rings.size(); ++j)
            if (RingsMeet(rings[i].points, rings[j].points))
                return "paths " + std::to_string(pathIndex[i]) + " and " + std::to_string(pathIndex[j]) +
                       " cross";
    return {};
}

std::vector<PolygonDecomposer::Group> PolygonDecomposer::GroupEvenOdd(const std::vector<Ring>& rings) {
    // A ring inside an even number of others is solid, otherwise a hole of its innermost container.
    const size_t n = rings.size();
    std::vector<int> depth(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && PointInRing(rings[i].points[0], rings[j].points)) depth[i]++;
    std::vector<Group> groups;
    std::vector<int> groupOf(n, -1);
    // All outlines get their group before any hole is placed, so a hole may come before its
    // outline in the input.
    for (size_t o = 0; o < n; ++o)
        if (depth[o] % 2 == 0) {
            groupOf[o] = static_cast<int>(groups.size());
            groups.push_back({o, {}});
        }
    for (size_t h = 0; h < n; ++h) {
        if (depth[h] % 2 == 0) continue;
        // The rings around a hole are nested in one another, so just one of them is a single level
        // shallower. Its depth is even, so groupOf is set for it. Three nested squares have depths
        // 0, 1, 2: the second is a hole of the first and the third a solid of its own.
        for (size_t o = 0; o < n; ++o)
            if (o != h && depth[o] == depth[h] - 1 && PointInRing(rings[h].points[0], rings[o].points)) {
                groups[static_cast<size_t>(groupOf[o])].holes.push_back(h);
                break;
            }
    }
    return groups;
}

PolygonDecomposer::Triangles PolygonDecomposer::TriangulateGroup(const std::vector<Ring>& rings,
                                                                 const Group& group, Method method) {
    // Outline counter-clockwise, holes clockwise; source remembers each point's place in the paths.
    Triangles out;
    std::vector<std::vector<Vec2d>> chainRings;
    auto add = [&](const Ring& ring, bool counterClockwise) {
        std::vector<Vec2d> pts = ring.points;
        std::vector<int> source(pts.size());
        for (size_t k = 0; k < pts.size(); ++k) source[k] = ring.first + static_cast<int>(k);
        // Reverses a ring that runs the wrong way: an outline with area -4, or a hole with area
        // +4. The source list must be reversed along with it, or triangles would name the wrong
        // input points.
        if ((SignedArea(pts) < 0) == counterClockwise) {
            std::reverse(pts.begin(), pts.end());
            std::reverse(source.begin(), source.end());
        }
        out.points.insert(out.points.end(), pts.begin(), pts.end());
        out.source.insert(out.source.end(), source.begin(), source.end());
        chainRings.push_back(std::move(pts));
    };
    add(rings[group.outline], true);
    for (size_t h : group.holes) add(rings[h], false);
    const std::vector<Vec2d>& outline = chainRings[0];
    if (group.holes.empty() && IsConvexCcw(outline)) {
        // A fan around point 0; a quad gives 0,1,2 and 0,2,3. The convex flag lets Decompose skip
        // merging.
        for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k)
            out.indices.insert(out.indices.end(), {0, k, k + 1});
        out.convex = true;
        return out;
    }
    out.indices = tri::Triangulate(chainRings, method == Method::Sweep).triangles;
    // Swapping two corners turns a clockwise triangle round. Triangles of zero area stay in the
    // list here; MergeTriangles passes over them.
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3)
        if (Cross(out.points[out.indices[t]], out.points[out.indices[t + 1]],
                  out.points[out.indices[t + 2]]) < 0)
            std::swap(out.indices[t + 1], out.indices[t + 2]);
    return out;
}

std::vector<std::vector<Vec2>> PolygonDecomposer::ConvexFans(const std::vector<Vec2d>& outline,
                                                             int maxVertices) {
    // Cut into fans of consecutive points around point 0.
    std::vector<std::vector<Vec2>> parts;
    // Needs maxVertices of at least 3, otherwise the step would be zero or wrap around; Decompose
    // clamps the value before calling.
    const size_t m = outline.size(), step = static_cast<size_t>(maxVertices) - 2;
    // Neighbouring fans share point 0 and the point at the cut. Ten points with a limit of 8 give
    // a step of 6: first 0 to 7, then 0, 7, 8, 9.
    for (size_t start = 1; start + 1 < m; start += step) {
        std::vector<Vec2> part{Vec2(outline[0])};
        for (size_t k = start; k < m && k < start + step + 1; ++k) part.push_back(Vec2(outline[k]));
        if (part.size() >= 3) parts.push_back(std::move(part));
    }
    return parts;
}

PolygonDecomposer::Result PolygonDecomposer::Decompose(const std::vector<std::vector<Vec2>>& paths,
                                                       int maxVertices, Method method) {
    Result res;
    maxVertices = std::max(3, maxVertices);
    std::vector<Ring> rings;
    res.error = CheckPaths(paths, rings);
    if (!res.error.empty()) return res;
    for (const Group& group : GroupEvenOdd(rings)) {
        const Triangles t = TriangulateGroup(rings, group, method);
        // One group without triangles refuses the whole input, so the output of groups already
        // done is thrown away.
        if (t.indices.empty()) {
            res.error = "cannot be triangulated";
            res.parts.clear();
            res.triangles.clear();
            return res;
        }
        // The indices count the group's reordered points; source turns them into positions among
        // all the paths' points.
        for (int i : t.indices) res.triangles.push_back(t.source[static_cast<size_t>(i)]);
        if (t.convex) {
            const std::vector<Vec2d> outline(
                t.points.begin(),
                t.points.begin() + static_cast<std::ptrdiff_t>(rings[group.outline].points.size()));
            for (auto& part : ConvexFans(outline, maxVertices)) res.parts.push_back(std::move(part));
            continue;
        }
        std::vector<Tri> tris;
        for (size_t k = 0; k + 2 < t.indices.size(); k += 3)
            tris.push_back({t.indices[k], t.indices[k + 1], t.indices[k + 2]});
        for (const std::vector<int>& poly : MergeTriangles(t.points, tris, maxVertices)) {
            std::vector<Vec2> part;
            for (int k : poly) part.push_back(Vec2(t.points[static_cast<size_t>(k)]));
            res.parts.push_back(std::move(part));
        }
    }
    // Set only after every group has worked. Input with nothing but empty paths has no groups and
    // also ends here, ok and without parts.
    res.ok = true;
    return res;
}

}  // namespace engine

namespace engine {

namespace {

// Drops repeated points, points on a straight run and the tips of spikes thinner than about 1e-6 rad,
// until none is left.
std::vector<Vec2> CleanRing(std::vector<Vec2> r) {
    bool changed = true;
    // Dropping a point gives its neighbours a new angle, so passes repeat until one removes
    // nothing. The ring may end with fewer than 3 points.
    while (changed && r.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < r.size() && r.size() >= 3; ++i) {
            const size_t n = r.size();
            const P a(r[(i + n - 1) % n]), b(r[i]), c(r[(i + 1) % n]);
            const double ab = std::hypot(b.x - a.x, b.y - a.y), cb = std::hypot(b.x - c.x, b.y - c.y);
            const double cross = Cross(a, b, c);
            // A positive dot product means the path turns back at b, and the cross product bounds
            // the sine of the angle there. Going from (0,0) to (10,0) and back to (0,0.000001)
            // gives 1e-5 against a limit of about 1e-4, so the tip goes.
            const bool spike = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) > 0 &&
                               std::fabs(cross) <= 1e-6 * ab * cb;
            if (ab == 0 || cross == 0 || spike) {
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Looks at the same index again, now holding the next point. At 0 the unsigned
                // value wraps, and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    return r;
}

void SplitAtRepeats(std::vector<Vec2> r, std::vector<std::vector<Vec2>>& out, int depth) {
    r = CleanRing(std::move(r));
    if (r.size() < 3) return;
    for (size_t i = 0; i < r.size() && depth < 64; ++i)
        for (size_t j = i + 1; j < r.size(); ++j)
            if (r[i] == r[j]) {
                // For A B C D B E this yields B C D and B E A, each keeping one copy of the
                // repeated point. Both are shorter than the input and are cleaned again. Beyond
                // depth 64 a ring is passed on unsplit, and CleanPaths drops it if it still has
                // repeats.
                std::vector<Vec2> first(r.begin() + static_cast<std::ptrdiff_t>(i),
                                        r.begin() + static_cast<std::ptrdiff_t>(j));
                std::vector<Vec2> second(r.begin() + static_cast<std::ptrdiff_t>(j), r.end());
                second.insert(second.end(), r.begin(), r.begin() + static_cast<std::ptrdiff_t>(i));
                SplitAtRepeats(std::move(first), out, depth + 1);
                SplitAtRepeats(std::move(second), out, depth + 1);
                return;
            }
    out.push_back(std::move(r));
}

std::vector<Vec2> Hull(const std::vector<std::vector<Vec2>>& paths) {
    std::vector<Vec2> pts;
    for (const auto& p : paths)
        for (Vec2 v : p)
            if (std::isfinite(v.x) && std::isfinite(v.y)) pts.push_back(v);
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // One or two points are returned as they are, and Decompose then refuses them.
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(2 * pts.size());
    size_t k = 0;
    // Builds the lower chain from left to right, popping points that do not make a left turn,
    // which also removes those on a straight run.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(P(h[k - 2]), P(h[k - 1]), P(pts[i])) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain runs back from the second-last point. The bound t keeps it from popping
    // points of the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(P(h[k - 2]), P(h[k - 1]), P(pts[i])) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so that last entry is dropped.
    h.resize(k - 1);
    return h;
}

}  // namespace

std::vector<std::vector<Vec2>> PolygonDecomposer::CleanPaths(const std::vector<std::vector<Vec2>>& paths) {
    std::vector<std::vector<Vec2>> out;
    for (const auto& path : paths) {
        std::vector<std::vector<Vec2>> rings;
        SplitAtRepeats(path, rings, 0);
        for (auto& r : rings)
            if (CheckPath(r).empty()) out.push_back(std::move(r));
    }
    return out;
}

// Triangle indices refer to the input paths when cleaned is empty and to cleaned otherwise. The
// result can still be refused at the end, for instance when all points lie on one line.
PolygonDecomposer::CleanedResult PolygonDecomposer::DecomposeCleaned(
    const std::vector<std::vector<Vec2>>& paths, int maxVertices) {
    CleanedResult c;
    c.result = Decompose(paths, maxVertices);
    if (c.result.ok) return c;
    c.cleaned = CleanPaths(paths);
    if (!c.cleaned.empty()) {
        c.result = Decompose(c.cleaned, maxVertices);
        if (c.result.ok) return c;
        c.result = Decompose(c.cleaned, maxVertices, Method::EarClipping);
        if (c.result.ok) return c;
    }
    // The hull fills holes and notches, so it comes after both triangulation methods have failed
    // on the mended paths.
    c.cleaned = {Hull(paths)};
    c.result = Decompose(c.cleaned, maxVertices);
    return c;
}

}  // namespace engine

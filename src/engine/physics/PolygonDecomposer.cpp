// PolygonDecomposer: path checks, even-odd grouping, triangulation and greedy convex merging.
#include "engine/physics/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "triangulate/CdtSweep.h"

namespace engine {

namespace {

struct P {
    double x, y;
};

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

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
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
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
        if ((r[i].y > p.y) != (r[j].y > p.y)) {
            double x = r[j].x + (p.y - r[j].y) * (r[i].x - r[j].x) / (r[i].y - r[j].y);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

std::vector<P> ToRing(const std::vector<Vec2>& path) {
    std::vector<P> r;
    r.reserve(path.size());
    for (Vec2 v : path) r.push_back({v.x, v.y});
    return r;
}

// Edges of one ring: non-adjacent edges must not meet, adjacent ones must not fold back.
bool SelfCrosses(const std::vector<P>& r) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        P a = r[i], b = r[(i + 1) % n], c = r[(i + 2) % n];
        // A spike: the next edge runs back along this one.
        if (Cross(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) return true;
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // adjacent through the closing edge
            if (SegmentsMeet(a, b, r[j], r[(j + 1) % n])) return true;
        }
    }
    return false;
}

bool RingsMeet(const std::vector<P>& r, const std::vector<P>& s) {
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = 0; j < s.size(); ++j)
            if (SegmentsMeet(r[i], r[(i + 1) % r.size()], s[j], s[(j + 1) % s.size()])) return true;
    return false;
}

bool IsConvexCcw(const std::vector<P>& r) {
    for (size_t i = 0, n = r.size(); i < n; ++i)
        if (Cross(r[(i + n - 1) % n], r[i], r[(i + 1) % n]) < 0) return false;
    return true;
}

// Inside or on the triangle abc (counter-clockwise).
bool InTriangle(P a, P b, P c, P p) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool SamePoint(P a, P b) { return a.x == b.x && a.y == b.y; }

struct Tri {
    int a, b, c;
};

// Splices hole (clockwise, indices into pts) into ring (counter-clockwise) through a bridge from the
// hole's rightmost vertex to a visible ring vertex.
bool Bridge(const std::vector<P>& pts, std::vector<int>& ring, const std::vector<int>& hole) {
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        P p = pts[hole[i]], q = pts[hole[mi]];
        if (p.x > q.x || (p.x == q.x && p.y > q.y)) mi = i;
    }
    P m = pts[hole[mi]];
    // Nearest ring edge hit by the ray from m towards +x.
    double bestX = INFINITY;
    int target = -1;
    for (size_t i = 0; i < ring.size(); ++i) {
        size_t j = (i + 1) % ring.size();
        P a = pts[ring[i]], b = pts[ring[j]];
        // Flat edges are skipped: the ray meets their ends through the neighbouring edges.
        if (a.y == b.y || m.y < std::min(a.y, b.y) || m.y > std::max(a.y, b.y)) continue;
        double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < m.x || x >= bestX) continue;
        bestX = x;
        if (a.y == m.y)
            target = static_cast<int>(i);
        else if (b.y == m.y)
            target = static_cast<int>(j);
        else
            target = static_cast<int>(a.x > b.x ? i : j);
    }
    if (target < 0) return false;
    P hit{bestX, m.y};
    P cand = pts[ring[target]];
    // A reflex ring vertex inside the triangle (m, hit, cand) would block the view: take the one
    // closest in angle to the ray instead.
    if (!SamePoint(cand, hit)) {
        double bestTan = INFINITY;
        P t0 = m, t1 = hit, t2 = cand;
        if (Cross(t0, t1, t2) < 0) std::swap(t1, t2);
        for (size_t i = 0; i < ring.size(); ++i) {
            P p = pts[ring[i]];
            P prev = pts[ring[(i + ring.size() - 1) % ring.size()]], next = pts[ring[(i + 1) % ring.size()]];
            if (static_cast<int>(i) == target || p.x < m.x || SamePoint(p, cand)) continue;
            if (Cross(prev, p, next) >= 0) continue;  // convex vertices cannot block
            if (!InTriangle(t0, t1, t2, p)) continue;
            double tanv = std::fabs(p.y - m.y) / std::max(p.x - m.x, 1e-300);
            if (tanv < bestTan) {
                bestTan = tanv;
                target = static_cast<int>(i);
            }
        }
    }
    std::vector<int> spliced;
    spliced.reserve(ring.size() + hole.size() + 2);
    for (int i = 0; i <= target; ++i) spliced.push_back(ring[i]);
    for (size_t k = 0; k <= hole.size(); ++k) spliced.push_back(hole[(mi + k) % hole.size()]);
    spliced.push_back(ring[target]);
    for (size_t i = target + 1; i < ring.size(); ++i) spliced.push_back(ring[i]);
    ring.swap(spliced);
    return true;
}

// Ear clipping of a (weakly) simple counter-clockwise ring of indices.
bool EarClip(const std::vector<P>& pts, std::vector<int> ring, std::vector<Tri>& out) {
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            P a = pts[ia], b = pts[ib], c = pts[ic];
            if (Cross(a, b, c) <= 0) continue;
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                P p = pts[ring[k]];
                if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
                blocked = InTriangle(a, b, c, p);
            }
            if (!blocked) ear = i;
        }
        if (ear == n) {
            // Only flat corners are left somewhere: cut one off to go on.
            for (size_t i = 0; i < n && ear == n; ++i)
                if (Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]) == 0) ear = i;
            if (ear == n) return false;
        }
        out.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    if (ring.size() == 3) out.push_back({ring[0], ring[1], ring[2]});
    return true;
}

// Greedy Hertel-Mehlhorn: removes shared edges while the union stays convex and small enough.
std::vector<std::vector<int>> MergeTriangles(const std::vector<P>& pts, const std::vector<Tri>& tris,
                                             int maxVertices) {
    std::vector<std::vector<int>> parts;
    std::map<std::pair<int, int>, int> owner;  // directed edge -> part
    for (const Tri& t : tris) {
        if (Cross(pts[t.a], pts[t.b], pts[t.c]) <= 0) continue;  // flat slivers carry nothing
        int id = static_cast<int>(parts.size());
        parts.push_back({t.a, t.b, t.c});
        owner[{t.a, t.b}] = id;
        owner[{t.b, t.c}] = id;
        owner[{t.c, t.a}] = id;
    }
    std::vector<std::pair<int, int>> diagonals;
    for (const auto& poly : parts)
        for (size_t i = 0; i < 3; ++i) {
            int u = poly[i], v = poly[(i + 1) % 3];
            if (u < v && owner.count({v, u})) diagonals.push_back({u, v});
        }
    std::vector<bool> alive(parts.size(), true);
    auto turnOk = [&](int a, int b, int c) {
        P pa = pts[a], pb = pts[b], pc = pts[c];
        double l1 = std::hypot(pb.x - pa.x, pb.y - pa.y), l2 = std::hypot(pc.x - pb.x, pc.y - pb.y);
        return Cross(pa, pb, pc) >= -1e-12 * l1 * l2;
    };
    for (auto [u, v] : diagonals) {
        auto iu = owner.find({u, v}), iv = owner.find({v, u});
        if (iu == owner.end() || iv == owner.end()) continue;
        int p = iu->second, q = iv->second;
        if (p == q) continue;
        const std::vector<int>& P1 = parts[p];
        const std::vector<int>& Q1 = parts[q];
        if (static_cast<int>(P1.size() + Q1.size()) - 2 > maxVertices) continue;
        // P runs ... u, v ...; Q runs ... v, u .... The union: v ... u along P, then Q after u up to v.
        size_t pv = std::find(P1.begin(), P1.end(), v) - P1.begin();
        size_t qu = std::find(Q1.begin(), Q1.end(), u) - Q1.begin();
        std::vector<int> merged;
        for (size_t k = 0; k < P1.size(); ++k) merged.push_back(P1[(pv + k) % P1.size()]);  // v ... u
        for (size_t k = 1; k + 1 < Q1.size(); ++k) merged.push_back(Q1[(qu + k) % Q1.size()]);
        const size_t m = merged.size();
        size_t iuM = P1.size() - 1;  // position of u
        bool ok = turnOk(merged[iuM - 1], u, merged[(iuM + 1) % m]) && turnOk(merged[m - 1], v, merged[1]);
        if (!ok) continue;
        owner.erase({u, v});
        owner.erase({v, u});
        for (size_t k = 0; k < Q1.size(); ++k) {
            auto e = owner.find({Q1[k], Q1[(k + 1) % Q1.size()]});
            if (e != owner.end()) e->second = p;
        }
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
    for (Vec2 v : path)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "non-finite point";
    std::vector<Vec2> sorted = path;
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] == sorted[i - 1]) return "repeated point";
    std::vector<P> r = ToRing(path);
    double area = SignedArea(r);
    double extent = 0;
    for (const P& p : r) extent = std::max({extent, std::fabs(p.x - r[0].x), std::fabs(p.y - r[0].y)});
    if (!(std::fabs(area) > 1e-12 * std::max(1.0, extent * extent))) return "zero area";
    if (SelfCrosses(r)) return "self-crossing";
    return {};
}

PolygonDecomposer::Result PolygonDecomposer::Decompose(const std::vector<std::vector<Vec2>>& paths,
                                                       int maxVertices, Method method) {
    Result res;
    maxVertices = std::max(3, maxVertices);
    std::vector<std::vector<P>> rings;
    std::vector<size_t> pathIndex;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        if (std::string why = CheckPath(paths[i]); !why.empty()) {
            res.error = "path " + std::to_string(i) + ": " + why;
            return res;
        }
        rings.push_back(ToRing(paths[i]));
        pathIndex.push_back(i);
    }
    // Across paths: no shared points, no touching edges.
    for (size_t i = 0; i < rings.size(); ++i)
        for (size_t j = i + 1; j < rings.size(); ++j)
            if (RingsMeet(rings[i], rings[j])) {
                res.error = "paths " + std::to_string(pathIndex[i]) + " and " + std::to_string(pathIndex[j]) +
                            " cross";
                return res;
            }
    // Even-odd: a ring inside an even number of others is solid, otherwise a hole of its innermost container.
    const size_t n = rings.size();
    std::vector<int> depth(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && PointInRing(rings[i][0], rings[j])) depth[i]++;
    std::vector<std::vector<size_t>> holesOf(n);
    for (size_t h = 0; h < n; ++h) {
        if (depth[h] % 2 == 0) continue;
        for (size_t o = 0; o < n; ++o)
            if (o != h && depth[o] == depth[h] - 1 && PointInRing(rings[h][0], rings[o])) {
                holesOf[o].push_back(h);
                break;
            }
    }
    for (size_t o = 0; o < n; ++o) {
        if (depth[o] % 2 != 0) continue;
        std::vector<P> outline = rings[o];
        if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
        if (holesOf[o].empty() && IsConvexCcw(outline)) {
            // Convex already: cut into fans of consecutive points around point 0.
            const size_t m = outline.size();
            for (size_t start = 1; start + 1 < m; start += static_cast<size_t>(maxVertices) - 2) {
                std::vector<Vec2> part{{static_cast<float>(outline[0].x), static_cast<float>(outline[0].y)}};
                for (size_t k = start; k < m && k < start + static_cast<size_t>(maxVertices) - 1; ++k)
                    part.push_back({static_cast<float>(outline[k].x), static_cast<float>(outline[k].y)});
                if (part.size() >= 3) res.parts.push_back(std::move(part));
            }
            continue;
        }
        // All points of this group: outline first, then its holes (clockwise).
        std::vector<P> pts = outline;
        std::vector<std::vector<int>> holeIdx;
        for (size_t h : holesOf[o]) {
            std::vector<P> hole = rings[h];
            if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
            std::vector<int> idx;
            for (const P& p : hole) {
                idx.push_back(static_cast<int>(pts.size()));
                pts.push_back(p);
            }
            holeIdx.push_back(std::move(idx));
        }
        std::vector<Tri> tris;
        if (method == Method::Sweep) {
            std::vector<tri::Point> ring0;
            for (const P& p : outline) ring0.push_back({p.x, p.y});
            tri::CdtSweep cdt(std::move(ring0));
            for (const auto& idx : holeIdx) {
                std::vector<tri::Point> hr;
                for (int k : idx) hr.push_back({pts[k].x, pts[k].y});
                cdt.AddHole(std::move(hr));
            }
            tri::Result tr = cdt.Triangulate();
            bool usable = tr.ok;
            for (const tri::Triangle& t : tr.triangles)
                if (t.a < 0 || t.b < 0 || t.c < 0 || t.a >= static_cast<int>(pts.size()) ||
                    t.b >= static_cast<int>(pts.size()) || t.c >= static_cast<int>(pts.size()))
                    usable = false;
            if (usable) {
                for (const tri::Triangle& t : tr.triangles) {
                    Tri x{t.a, t.b, t.c};
                    if (Cross(pts[x.a], pts[x.b], pts[x.c]) < 0) std::swap(x.b, x.c);
                    tris.push_back(x);
                }
            }
        }
        if (tris.empty()) {
            std::vector<int> ring;
            for (size_t k = 0; k < outline.size(); ++k) ring.push_back(static_cast<int>(k));
            // Bridge holes from the rightmost one inwards so earlier bridges never cross later ones.
            std::vector<size_t> order(holeIdx.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = k;
            auto maxX = [&](size_t k) {
                double x = -INFINITY;
                for (int i : holeIdx[k]) x = std::max(x, pts[i].x);
                return x;
            };
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
            bool ok = true;
            for (size_t k : order) ok = ok && Bridge(pts, ring, holeIdx[k]);
            if (!ok || !EarClip(pts, ring, tris)) {
                res.error = "cannot be triangulated";
                res.parts.clear();
                return res;
            }
        }
        for (const std::vector<int>& poly : MergeTriangles(pts, tris, maxVertices)) {
            std::vector<Vec2> part;
            for (int k : poly) part.push_back({static_cast<float>(pts[k].x), static_cast<float>(pts[k].y)});
            res.parts.push_back(std::move(part));
        }
    }
    res.ok = true;
    return res;
}

}  // namespace engine

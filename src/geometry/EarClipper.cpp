// EarClipper: holes joined to the outline by bridges to their nearest visible vertex, then ear cutting on
// a linked ring. When no clean ear is left (a self-crossing ring), the flattest vertex is cut anyway, so
// the loop always ends.
#include "geometry/EarClipper.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct P {
    double x, y;
};

// Twice the signed area of triangle abc: with y pointing up, positive when c lies left of the line
// from a to b, zero when the three are in line. For (0,0), (1,0), (0,1) it gives 1.
double Cross(const P& a, const P& b, const P& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// j trails i and starts at the last vertex, so the closing edge is counted too. Reversing the ring
// flips the sign and keeps the size.
double SignedArea(const std::vector<P>& pts, const std::vector<int>& ring) {
    double s = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        s += (pts[ring[j]].x - pts[ring[i]].x) * (pts[ring[j]].y + pts[ring[i]].y);
    return s * 0.5;
}

// Proper crossing of segments ab and cd (touching at an end does not count).
bool SegmentsCross(const P& a, const P& b, const P& c, const P& d) {
    // d1 and d2 give the sides of c and d relative to ab, d3 and d4 those of a and b relative to
    // cd. The signs must differ strictly, so a zero, as at a shared end, is no crossing.
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SamePoint(const P& a, const P& b) { return a.x == b.x && a.y == b.y; }

// Even-odd test with a ray towards larger x. An edge walked twice, as a bridge is, flips the
// result twice and so has no effect.
bool InsideRing(const std::vector<P>& pts, const std::vector<int>& ring, const P& q) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const P& a = pts[ring[i]];
        const P& b = pts[ring[j]];
        // A vertex level with q counts as not above it, so a corner shared by two edges is not
        // counted twice, and a horizontal edge drops out before the division by zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool RingBlocks(const std::vector<P>& pts, const std::vector<int>& ring, const P& m, const P& v) {
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if (SegmentsCross(m, v, pts[ring[j]], pts[ring[i]])) return true;
    return false;
}

// Splices hole into outer through a bridge from the hole's rightmost vertex to a visible outer vertex.
void Bridge(const std::vector<P>& pts, std::vector<int>& outer, const std::vector<int>& hole,
            const std::vector<std::vector<int>>& pending) {
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (pts[hole[i]].x > pts[hole[mi]].x) mi = i;
    const P& m = pts[hole[mi]];
    auto dist2 = [&](size_t i) {
        const P& v = pts[outer[i]];
        const double d = (v.x - m.x) * (v.x - m.x) + (v.y - m.y) * (v.y - m.y);
        // A NaN distance would break the strict ordering the sorts require; as infinity it comes
        // last.
        return std::isnan(d) ? INFINITY : d;
    };
    auto visible = [&](size_t oi) {
        const P& v = pts[outer[oi]];
        const P mid{(m.x + v.x) * 0.5, (m.y + v.y) * 0.5};
        if (RingBlocks(pts, outer, m, v) || RingBlocks(pts, hole, m, v)) return false;
        // Holes merged earlier are already part of outer, so pending only has to hold the later
        // ones.
        for (const auto& other : pending)
            if (RingBlocks(pts, other, m, v)) return false;
        // The midpoint refuses segments that cross no edge yet run outside the outline or through
        // the hole itself.
        return InsideRing(pts, outer, mid) && !InsideRing(pts, hole, mid);
    };
    std::vector<size_t> order(outer.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto nearer = [&](size_t a, size_t b) { return dist2(a) < dist2(b); };
    // The nearest few vertices nearly always include a visible one; sort the rest only when they do not.
    const size_t few = std::min<size_t>(16, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(few), order.end(), nearer);
    // Stays the nearest vertex when none turns out visible, so the hole is joined in any case.
    size_t best = order.empty() ? 0 : order.front();
    bool found = false;
    for (size_t k = 0; k < few && !found; ++k)
        if (visible(order[k])) best = order[k], found = true;
    if (!found) {
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(few), order.end(), nearer);
        for (size_t k = few; k < order.size(); ++k)
            if (visible(order[k])) {
                best = order[k];
                break;
            }
    }
    // The hole is walked from its bridge vertex round to that vertex again, then outer[best] is
    // repeated; both bridge ends occur twice, hence the + 2. With outer 0 1 2 3, hole 4 5 6, mi =
    // 1 and best = 2, merged is 0 1 2 5 6 4 5 2 3.
    std::vector<int> merged;
    merged.reserve(outer.size() + hole.size() + 2);
    merged.insert(merged.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
    merged.push_back(outer[best]);
    merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1, outer.end());
    outer = std::move(merged);
}

}  // namespace

// Returns three indices per triangle, counted through all rings laid end to end. The holes are
// merged into one ring of n entries, which yields n - 2 triangles: a 4-point outline with one
// 3-point hole gives n = 9 and 7 triangles.
std::vector<int> EarClipper::Triangulate(const std::vector<std::vector<Vec2>>& rings) {
    std::vector<int> result;
    if (rings.empty() || rings[0].size() < 3) return result;
    std::vector<P> pts;
    std::vector<std::vector<int>> idx;
    for (const auto& ring : rings) {
        std::vector<int> r;
        for (Vec2 v : ring) {
            r.push_back(static_cast<int>(pts.size()));
            pts.push_back({v.x, v.y});
        }
        idx.push_back(std::move(r));
    }
    std::vector<int> outer = idx[0];
    if (SignedArea(pts, outer) > 0) std::reverse(outer.begin(), outer.end());  // counter-clockwise
    std::vector<std::vector<int>> holes;
    for (size_t h = 1; h < idx.size(); ++h) {
        // A skipped hole still has its points in pts, so later indices hold: with ring sizes 4, 2
        // and 3 the last ring keeps 6 to 8.
        if (idx[h].size() < 3) continue;
        std::vector<int> hole = idx[h];
        if (SignedArea(pts, hole) < 0) std::reverse(hole.begin(), hole.end());  // clockwise
        holes.push_back(std::move(hole));
    }
    auto maxX = [&](const std::vector<int>& r) {
        double m = -INFINITY;
        for (int i : r)
            if (pts[i].x > m) m = pts[i].x;  // NaN never wins
        return m;
    };
    std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) { return maxX(a) > maxX(b); });
    for (size_t h = 0; h < holes.size(); ++h) {
        std::vector<std::vector<int>> pending(holes.begin() + static_cast<std::ptrdiff_t>(h) + 1,
                                              holes.end());
        Bridge(pts, outer, holes[h], pending);
    }

    const size_t n = outer.size();
    // The links hold positions in outer, not point indices: a bridge end appears there twice, and
    // each copy needs its own neighbours.
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto at = [&](size_t i) -> const P& { return pts[outer[i]]; };
    // Vertices bucketed in a grid over the bounds; an ear test looks only at the cells its triangle covers.
    double gx0 = INFINITY, gy0 = INFINITY, gx1 = -INFINITY, gy1 = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const P& q = at(i);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        gx0 = std::min(gx0, q.x), gy0 = std::min(gy0, q.y), gx1 = std::max(gx1, q.x),
        gy1 = std::max(gy1, q.y);
    }
    // Aims at about two vertices per cell: n = 200 gives g = 10, so 100 cells.
    const int g = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n) / 2.0)), 1, 256);
    const double cw = (gx1 - gx0) / g, ch = (gy1 - gy0) / g;
    auto cellOf = [&](double v, double lo, double size) {
        // A zero extent or a non-finite value falls into cell 0. The largest coordinate divides
        // out to g, which the clamp moves into the last cell.
        if (!(size > 0) || !std::isfinite(v)) return 0;
        return std::clamp(static_cast<int>((v - lo) / size), 0, g - 1);
    };
    std::vector<std::vector<size_t>> grid(static_cast<size_t>(g) * g);
    for (size_t i = 0; i < n; ++i) grid[cellOf(at(i).y, gy0, ch) * g + cellOf(at(i).x, gx0, cw)].push_back(i);
    std::vector<char> removed(n, 0);

    auto isEar = [&](size_t b) {
        const size_t a = prev[b], c = next[b];
        const P &pa = at(a), &pb = at(b), &pc = at(c);
        // Written as a negation so that NaN is refused along with a flat corner.
        if (!(Cross(pa, pb, pc) > 0)) return false;
        const double minX = std::min({pa.x, pb.x, pc.x}), maxXv = std::max({pa.x, pb.x, pc.x});
        const double minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
        const int cx0 = cellOf(minX, gx0, cw), cx1 = cellOf(maxXv, gx0, cw);
        const int cy0 = cellOf(minY, gy0, ch), cy1 = cellOf(maxY, gy0, ch);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                for (size_t p : grid[static_cast<size_t>(cy) * g + cx]) {
                    if (removed[p] || p == a || p == b || p == c) continue;
                    const P& q = at(p);
                    if (q.x < minX || q.x > maxXv || q.y < minY || q.y > maxY) continue;
                    // The second copy of a bridge end has a corner's coordinates at another
                    // position; without this skip it would block the ear.
                    if (SamePoint(q, pa) || SamePoint(q, pb) || SamePoint(q, pc)) continue;
                    if (Cross(pa, pb, q) >= 0 && Cross(pb, pc, q) >= 0 && Cross(pc, pa, q) >= 0) return false;
                }
        return true;
    };
    auto cut = [&](size_t b) {
        // The triangle is read before the links change. b stays in its grid cell, and removed
        // hides it from later ear tests.
        result.push_back(outer[prev[b]]);
        result.push_back(outer[b]);
        result.push_back(outer[next[b]]);
        next[prev[b]] = next[b];
        prev[next[b]] = prev[b];
        removed[b] = 1;
    };
    size_t remaining = n, cur = 0, stall = 0;
    while (remaining > 3) {
        if (isEar(cur)) {
            const size_t after = next[cur];
            cut(cur);
            --remaining;
            cur = after;
            stall = 0;
            continue;
        }
        cur = next[cur];
        // stall counts the vertices refused since the last cut; reaching remaining means a full
        // round found no ear.
        if (++stall < remaining) continue;
        // No clean ear: cut the vertex with the largest turn so the ring keeps shrinking.
        size_t pick = cur;
        // A NaN turn never compares greater, so pick stays at cur if every turn is NaN.
        double bestTurn = -INFINITY;
        size_t p = cur;
        for (size_t k = 0; k < remaining; ++k, p = next[p]) {
            const double turn = Cross(at(prev[p]), at(p), at(next[p]));
            if (turn > bestTurn) bestTurn = turn, pick = p;
        }
        cur = next[pick];
        cut(pick);
        --remaining;
        stall = 0;
    }
    // The last three vertices form a triangle as they stand, with no ear test.
    if (remaining == 3) {
        result.push_back(outer[prev[cur]]);
        result.push_back(outer[cur]);
        result.push_back(outer[next[cur]]);
    }
    return result;
}

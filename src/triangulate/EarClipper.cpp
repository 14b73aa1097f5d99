// EarClipper: holes joined to the outline by bridges to their nearest visible vertex, then ear cutting on
// a linked ring. When no clean ear is left (a self-crossing ring), the flattest vertex is cut anyway, so
// the loop always ends.
#include "triangulate/EarClipper.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tri {
namespace {

using Points = std::vector<Point>;
using Ring = std::vector<int>;

double Cross(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Positive for a counter-clockwise ring.
double SignedArea(const Points& pts, const Ring& ring) {
    double s = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        s += (pts[ring[j]].x - pts[ring[i]].x) * (pts[ring[j]].y + pts[ring[i]].y);
    return s * 0.5;
}

// Proper crossing of segments ab and cd (touching at an end does not count).
bool SegmentsCross(const Point& a, const Point& b, const Point& c, const Point& d) {
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InsideRing(const Points& pts, const Ring& ring, const Point& q) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point& a = pts[ring[i]];
        const Point& b = pts[ring[j]];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool RingBlocks(const Points& pts, const Ring& ring, const Point& m, const Point& v) {
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if (SegmentsCross(m, v, pts[ring[j]], pts[ring[i]])) return true;
    return false;
}

// The position in outer of the nearest vertex that sees m without crossing any ring; the nearest one
// when none does.
size_t NearestVisible(const Points& pts, const Ring& outer, const Ring& hole, const Point& m,
                      const std::vector<Ring>& pending) {
    auto dist2 = [&](size_t i) {
        const Point d = pts[outer[i]] - m;
        const double d2 = d.Dot(d);
        return std::isnan(d2) ? INFINITY : d2;
    };
    auto visible = [&](size_t oi) {
        const Point& v = pts[outer[oi]];
        const Point mid{(m.x + v.x) * 0.5, (m.y + v.y) * 0.5};
        if (RingBlocks(pts, outer, m, v) || RingBlocks(pts, hole, m, v)) return false;
        for (const auto& other : pending)
            if (RingBlocks(pts, other, m, v)) return false;
        return InsideRing(pts, outer, mid) && !InsideRing(pts, hole, mid);
    };
    std::vector<size_t> order(outer.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto nearer = [&](size_t a, size_t b) { return dist2(a) < dist2(b); };
    // The nearest few vertices nearly always include a visible one; sort the rest only when they do not.
    const size_t few = std::min<size_t>(16, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(few), order.end(), nearer);
    for (size_t k = 0; k < few; ++k)
        if (visible(order[k])) return order[k];
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(few), order.end(), nearer);
    for (size_t k = few; k < order.size(); ++k)
        if (visible(order[k])) return order[k];
    return order.empty() ? 0 : order.front();
}

// Splices hole into outer through a bridge from the hole's rightmost vertex to a visible outer vertex.
void Bridge(const Points& pts, Ring& outer, const Ring& hole, const std::vector<Ring>& pending) {
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (pts[hole[i]].x > pts[hole[mi]].x) mi = i;
    const size_t best = NearestVisible(pts, outer, hole, pts[hole[mi]], pending);
    Ring merged;
    merged.reserve(outer.size() + hole.size() + 2);
    merged.insert(merged.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
    merged.push_back(outer[best]);
    merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1, outer.end());
    outer = std::move(merged);
}

// A ring as a doubly linked list, with its vertices bucketed in a grid over the bounds so an ear test
// looks only at the cells its triangle covers.
class LinkedRing {
public:
    LinkedRing(const Points& pts, const Ring& ring);
    bool IsEar(size_t b) const;
    // Appends the triangle at b and unlinks b.
    void Cut(size_t b, std::vector<int>& out);
    // The vertex with the largest turn among the remaining ones from start on.
    size_t SharpestTurn(size_t start, size_t remaining) const;
    void Emit(size_t b, std::vector<int>& out) const {
        out.insert(out.end(), {ring[prev[b]], ring[b], ring[next[b]]});
    }
    size_t Next(size_t i) const { return next[i]; }

private:
    const Point& At(size_t i) const { return pts[ring[i]]; }
    int CellX(double v) const { return Cell(v, x0, cw); }
    int CellY(double v) const { return Cell(v, y0, ch); }
    int Cell(double v, double lo, double size) const {
        if (!(size > 0) || !std::isfinite(v)) return 0;
        return std::clamp(static_cast<int>((v - lo) / size), 0, g - 1);
    }

    const Points& pts;
    const Ring& ring;
    std::vector<size_t> prev, next;
    std::vector<char> removed;
    double x0 = INFINITY, y0 = INFINITY, cw = 0, ch = 0;
    int g = 1;
    std::vector<std::vector<size_t>> grid;
};

LinkedRing::LinkedRing(const Points& pts_, const Ring& ring_) : pts(pts_), ring(ring_) {
    const size_t n = ring.size();
    prev.resize(n), next.resize(n), removed.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    double x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const Point& q = At(i);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    g = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n) / 2.0)), 1, 256);
    cw = (x1 - x0) / g, ch = (y1 - y0) / g;
    grid.resize(static_cast<size_t>(g) * g);
    for (size_t i = 0; i < n; ++i) grid[CellY(At(i).y) * g + CellX(At(i).x)].push_back(i);
}

bool LinkedRing::IsEar(size_t b) const {
    const size_t a = prev[b], c = next[b];
    const Point &pa = At(a), &pb = At(b), &pc = At(c);
    if (!(Cross(pa, pb, pc) > 0)) return false;
    const double minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    const double minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    for (int cy = CellY(minY); cy <= CellY(maxY); ++cy)
        for (int cx = CellX(minX); cx <= CellX(maxX); ++cx)
            for (size_t p : grid[static_cast<size_t>(cy) * g + cx]) {
                if (removed[p] || p == a || p == b || p == c) continue;
                const Point& q = At(p);
                if (q.x < minX || q.x > maxX || q.y < minY || q.y > maxY) continue;
                if (q == pa || q == pb || q == pc) continue;
                if (Cross(pa, pb, q) >= 0 && Cross(pb, pc, q) >= 0 && Cross(pc, pa, q) >= 0) return false;
            }
    return true;
}

void LinkedRing::Cut(size_t b, std::vector<int>& out) {
    Emit(b, out);
    next[prev[b]] = next[b];
    prev[next[b]] = prev[b];
    removed[b] = 1;
}

size_t LinkedRing::SharpestTurn(size_t start, size_t remaining) const {
    size_t pick = start;
    double bestTurn = -INFINITY;
    size_t p = start;
    for (size_t k = 0; k < remaining; ++k, p = next[p]) {
        const double turn = Cross(At(prev[p]), At(p), At(next[p]));
        if (turn > bestTurn) bestTurn = turn, pick = p;
    }
    return pick;
}

}  // namespace

std::vector<int> EarClipper::BridgeRings(const Points& pts, const std::vector<Ring>& rings) {
    if (rings.empty()) return {};
    Ring outer = rings[0];
    if (SignedArea(pts, outer) < 0) std::reverse(outer.begin(), outer.end());  // counter-clockwise
    std::vector<Ring> holes;
    for (size_t h = 1; h < rings.size(); ++h) {
        if (rings[h].size() < 3) continue;
        Ring hole = rings[h];
        if (SignedArea(pts, hole) > 0) std::reverse(hole.begin(), hole.end());  // clockwise
        holes.push_back(std::move(hole));
    }
    auto maxX = [&](const Ring& r) {
        double m = -INFINITY;
        for (int i : r)
            if (pts[i].x > m) m = pts[i].x;  // NaN never wins
        return m;
    };
    // Rightmost first, so an earlier bridge never crosses a later hole.
    std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) { return maxX(a) > maxX(b); });
    for (size_t h = 0; h < holes.size(); ++h)
        Bridge(pts, outer, holes[h],
               std::vector<Ring>(holes.begin() + static_cast<std::ptrdiff_t>(h) + 1, holes.end()));
    return outer;
}

std::vector<int> EarClipper::ClipRing(const Points& pts, const Ring& ring) {
    std::vector<int> result;
    if (ring.size() < 3) return result;
    LinkedRing linked(pts, ring);
    size_t remaining = ring.size(), cur = 0, stall = 0;
    while (remaining > 3) {
        if (linked.IsEar(cur)) {
            const size_t after = linked.Next(cur);
            linked.Cut(cur, result);
            --remaining;
            cur = after;
            stall = 0;
            continue;
        }
        cur = linked.Next(cur);
        if (++stall < remaining) continue;
        // No clean ear: cut the vertex with the largest turn so the ring keeps shrinking.
        const size_t pick = linked.SharpestTurn(cur, remaining);
        cur = linked.Next(pick);
        linked.Cut(pick, result);
        --remaining;
        stall = 0;
    }
    linked.Emit(cur, result);
    return result;
}

std::vector<int> EarClipper::Triangulate(const std::vector<Points>& rings) {
    if (rings.empty() || rings[0].size() < 3) return {};
    Points pts;
    std::vector<Ring> idx;
    for (const auto& ring : rings) {
        Ring r;
        for (const Point& v : ring) {
            r.push_back(static_cast<int>(pts.size()));
            pts.push_back(v);
        }
        idx.push_back(std::move(r));
    }
    return ClipRing(pts, BridgeRings(pts, idx));
}

}  // namespace tri

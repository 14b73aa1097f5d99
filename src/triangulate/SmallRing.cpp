// Small rings: a simplicity check by all edge pairs, ear clipping that records neighbours as it goes,
// and Lawson flips of the diagonals until each is locally Delaunay.
#include "triangulate/SmallRing.h"

#include <algorithm>
#include <cmath>

#include "triangulate/Predicates.h"

namespace tri {
namespace {

inline int Next3(int i) { return i == 2 ? 0 : i + 1; }
inline int Prev3(int i) { return i == 0 ? 2 : i - 1; }

struct Tri3 {
    int v[3];  // local vertices, counter-clockwise
    int n[3];  // neighbour across the edge opposite v[i]; -1 across a ring edge
};

struct Box {
    double x0, x1, y0, y1;
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

inline Box BoxOf(const Point& a, const Point& b) {
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// The checks the general builder makes of the extent, so that the short way takes nothing it refuses.
bool FrameFits(const Point* p, int m) {
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int k = 1; k < m; ++k) {
        minX = std::min(minX, p[k].x), maxX = std::max(maxX, p[k].x);
        minY = std::min(minY, p[k].y), maxY = std::max(maxY, p[k].y);
    }
    const double e = std::max(maxX - minX, maxY - minY);
    const double cx = 0.5 * (minX + maxX), cy = 0.5 * (minY + maxY);
    if (!std::isfinite(4 * e) || !(e > 0)) return false;
    return cx + 4 * e > maxX && cx - 4 * e < minX && cy - 2 * e < minY && cy + 4 * e > maxY;
}

// Closed-set tests, so that any touch, overlap or crossing sends the ring the general way.
bool PlainlySimple(const Point* p, int m) {
    Box box[kSmallRingMax];
    for (int k = 0; k < m; ++k) box[k] = BoxOf(p[k], p[k + 1 == m ? 0 : k + 1]);
    for (int k = 0; k < m; ++k) {
        const Point& a = p[k == 0 ? m - 1 : k - 1];
        const Point& b = p[k];
        const Point& c = p[k + 1 == m ? 0 : k + 1];
        // Exact signs: each product has the signs of its exactly signed differences.
        if (Predicates::Orient(a, b, c) == 0 && (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) >= 0)
            return false;
    }
    // Edge pairs whose boxes meet, by a sweep over the boxes in order of their left side.
    int byLeft[kSmallRingMax];
    for (int k = 0; k < m; ++k) byLeft[k] = k;
    std::sort(byLeft, byLeft + m, [&](int i, int j) { return box[i].x0 < box[j].x0; });
    for (int s = 0; s < m; ++s) {
        const int k = byLeft[s];
        const Point& a = p[k];
        const Point& b = p[k + 1 == m ? 0 : k + 1];
        for (int t = s + 1; t < m && box[byLeft[t]].x0 <= box[k].x1; ++t) {
            const int j = byLeft[t];
            const int gap = k > j ? k - j : j - k;
            if (gap == 1 || gap == m - 1) continue;  // neighbours: checked above
            if (!box[k].Meets(box[j])) continue;
            const Point& c = p[j];
            const Point& d = p[j + 1 == m ? 0 : j + 1];
            if (Predicates::Orient(a, b, c) * Predicates::Orient(a, b, d) > 0) continue;
            if (Predicates::Orient(c, d, a) * Predicates::Orient(c, d, b) > 0) continue;
            return false;
        }
    }
    return true;
}

class Clipper {
public:
    Clipper(const Point* pts, int count) : p(pts), m(count) {}

    // Ears off a counter-clockwise ring; false if none is found (not expected of a simple ring).
    bool Clip() {
        for (int k = 0; k < m; ++k) {
            nx[k] = k + 1 == m ? 0 : k + 1;
            pv[k] = k == 0 ? m - 1 : k - 1;
            sideT[k] = sideS[k] = -1;
            clipped[k] = false;
        }
        reflexCount = 0;
        for (int k = 0; k < m; ++k) {
            convex[k] = Predicates::Orient(p[pv[k]], p[k], p[nx[k]]) > 0;
            if (!convex[k]) reflex[reflexCount++] = k;
        }
        int remaining = m, k = 0, misses = 0;
        while (remaining > 3) {
            if (convex[k] && IsEar(k)) {
                const int a = pv[k], c = nx[k];
                AddTri(a, k, c);
                nx[a] = c, pv[c] = a;
                clipped[k] = true;
                // Angles only shrink as ears go, but a point that stops being strictly convex must
                // be in the list all the same.
                for (const int q : {a, c}) {
                    const bool was = convex[q];
                    convex[q] = Predicates::Orient(p[pv[q]], p[q], p[nx[q]]) > 0;
                    if (was && !convex[q]) {
                        if (reflexCount == kSmallRingMax) return false;
                        reflex[reflexCount++] = q;
                    }
                }
                --remaining;
                misses = 0;
                k = nx[c];  // every other point in turn: even, small triangles need few flips
            } else {
                if (++misses > remaining) return false;
                k = nx[k];
            }
        }
        const int a = k, b = nx[a], c = nx[b];
        if (Predicates::Orient(p[a], p[b], p[c]) <= 0) return false;
        AddTri(a, b, c);
        return true;
    }

    // Flips every diagonal that is not locally Delaunay; ring edges have no neighbour and stay.
    bool Legalize() {
        // Each edge slot at most once on the stack, so it never holds more than three per triangle.
        int stack[3 * kSmallRingMax];
        unsigned char queued[kSmallRingMax] = {};
        int top = 0;
        auto push = [&](int t, int i) {
            if ((queued[t] >> i) & 1) return;
            queued[t] |= static_cast<unsigned char>(1u << i);
            stack[top++] = 4 * t + i;
        };
        for (int t = 0; t < nt; ++t)
            for (int i = 0; i < 3; ++i)
                if (tris[t].n[i] > t) push(t, i);
        long budget = 8L * m * m + 64;
        while (top > 0) {
            const int t = stack[--top] >> 2, i = stack[top] & 3;
            queued[t] &= static_cast<unsigned char>(~(1u << i));
            const int u = tris[t].n[i];
            if (u < 0) continue;
            const int j = SlotOf(u, t);
            const Tri3& T = tris[t];
            if (Predicates::InCircle(p[T.v[0]], p[T.v[1]], p[T.v[2]], p[tris[u].v[j]]) <= 0) continue;
            if (--budget < 0) return false;
            Flip(t, i, u, j);
            // The four outer edges of the quad may have turned illegal.
            push(t, 0), push(t, 2), push(u, 0), push(u, 1);
        }
        return true;
    }

    void Emit(const int* id, std::vector<Triangle>& out) const {
        out.reserve(out.size() + nt);
        for (int t = 0; t < nt; ++t) out.push_back({id[tris[t].v[0]], id[tris[t].v[1]], id[tris[t].v[2]]});
    }

private:
    // No other vertex that is not strictly convex lies in the closed triangle pv[k], k, nx[k] (a
    // strictly convex one cannot without a reflex one in it too). Cutting ears only ever turns reflex
    // points convex, so the list of those left is pruned as it is read.
    bool IsEar(int k) {
        const int a = pv[k], c = nx[k];
        const Point &A = p[a], &B = p[k], &C = p[c];
        const Box box = {std::min({A.x, B.x, C.x}), std::max({A.x, B.x, C.x}), std::min({A.y, B.y, C.y}),
                         std::max({A.y, B.y, C.y})};
        for (int r = 0; r < reflexCount;) {
            const int q = reflex[r];
            if (convex[q] || clipped[q]) {
                reflex[r] = reflex[--reflexCount];
                continue;
            }
            ++r;
            if (q == a || q == c) continue;
            const Point& Q = p[q];
            if (Q.x < box.x0 || Q.x > box.x1 || Q.y < box.y0 || Q.y > box.y1) continue;
            if (Predicates::Orient(A, B, Q) >= 0 && Predicates::Orient(B, C, Q) >= 0 &&
                Predicates::Orient(C, A, Q) >= 0)
                return false;
        }
        return true;
    }

    // The triangle a, b, c (counter-clockwise) cut off the remaining ring along c-a, with b between.
    void AddTri(int a, int b, int c) {
        const int t = nt++;
        tris[t] = {{a, b, c}, {sideT[b], -1, sideT[a]}};
        if (sideT[b] >= 0) tris[sideT[b]].n[sideS[b]] = t;
        if (sideT[a] >= 0) tris[sideT[a]].n[sideS[a]] = t;
        if (nx[c] == a) {  // the last triangle closes the ring: c-a is a side of c
            tris[t].n[1] = sideT[c];
            if (sideT[c] >= 0) tris[sideT[c]].n[sideS[c]] = t;
            return;
        }
        sideT[a] = t, sideS[a] = 1;  // across the new diagonal a-c
    }

    int SlotOf(int u, int t) const { return tris[u].n[0] == t ? 0 : (tris[u].n[1] == t ? 1 : 2); }

    // t = (a, b, c) with a = v[i]; u = (d, c, b) with d = v[j]. Afterwards t = (a, b, d), u = (a, d, c).
    void Flip(int t, int i, int u, int j) {
        const Tri3 T = tris[t], U = tris[u];
        const int a = T.v[i], b = T.v[Next3(i)], c = T.v[Prev3(i)], d = U.v[j];
        const int nAB = T.n[Prev3(i)], nCA = T.n[Next3(i)], nDC = U.n[Prev3(j)], nBD = U.n[Next3(j)];
        tris[t] = {{a, b, d}, {nBD, u, nAB}};
        tris[u] = {{a, d, c}, {nDC, nCA, t}};
        if (nBD >= 0) tris[nBD].n[SlotOf(nBD, u)] = t;
        if (nCA >= 0) tris[nCA].n[SlotOf(nCA, t)] = u;
    }

    const Point* p;
    const int m;
    int nx[kSmallRingMax], pv[kSmallRingMax];
    int sideT[kSmallRingMax], sideS[kSmallRingMax];  // triangle and slot across the edge k -> nx[k]
    bool convex[kSmallRingMax], clipped[kSmallRingMax];
    int reflex[kSmallRingMax];  // points once not strictly convex; some have turned convex since
    int reflexCount = 0;
    Tri3 tris[kSmallRingMax];
    int nt = 0;
};

}  // namespace

bool TriangulateSmallRing(const RingSet& set, std::vector<Triangle>& out) {
    if (set.rings.size() != 1 || set.freeStart != static_cast<int>(set.points.size())) return false;
    const int m = set.rings[0].count;
    if (m < 3 || m > kSmallRingMax) return false;
    int id[kSmallRingMax];
    Point p[kSmallRingMax];
    for (int k = 0, i = set.rings[0].first; k < m; ++k, i = set.ringNext[i]) {
        id[k] = i;
        p[k] = set.points[i];
    }
    if (!FrameFits(p, m) || !PlainlySimple(p, m)) return false;
    // The lowest (then leftmost) point is a strictly convex corner: its turn gives the winding.
    int low = 0;
    for (int k = 1; k < m; ++k)
        if (p[k].y < p[low].y || (p[k].y == p[low].y && p[k].x < p[low].x)) low = k;
    const int turn = Predicates::Orient(p[low == 0 ? m - 1 : low - 1], p[low], p[low + 1 == m ? 0 : low + 1]);
    if (turn == 0) return false;
    if (turn < 0) {
        std::reverse(id, id + m);
        std::reverse(p, p + m);
    }
    Clipper clipper(p, m);
    if (!clipper.Clip() || !clipper.Legalize()) return false;
    clipper.Emit(id, out);
    return true;
}

}  // namespace tri

// The sweep: point events, edge events (front filling, then flipping crossed edges away), the
// parity flood that tells inside from outside, and the placement checks read off it.
#include "triangulate/Sweep.h"

#include <algorithm>
#include <cmath>

#include "triangulate/Predicates.h"

namespace tri {
namespace {

constexpr double kFrameMargin = 0.3;  // artificial points sit this fraction of the extent outside the input

inline int Next3(int i) { return i == 2 ? 0 : i + 1; }
inline int Prev3(int i) { return i == 0 ? 2 : i - 1; }

}  // namespace

Sweep::Sweep(const RingSet& s) : set(s) {}

int Sweep::Orient(int a, int b, int c) const {
    if (a == b || b == c || c == a) return 0;  // spares the exact fallback a certain zero
    return Predicates::Orient(pts[a], pts[b], pts[c]);
}

int Sweep::IndexOf(const Tri& t, int v) {
    return t.v[0] == v ? 0 : (t.v[1] == v ? 1 : (t.v[2] == v ? 2 : -1));
}

int Sweep::OppIndex(const Tri& t, int x, int y) {
    return (t.v[0] != x && t.v[0] != y) ? 0 : ((t.v[1] != x && t.v[1] != y) ? 1 : 2);
}

int Sweep::NewTri(int a, int b, int c) {
    tris.push_back({{a, b, c}, {-1, -1, -1}, 0});
    return static_cast<int>(tris.size()) - 1;
}

void Sweep::SetNeighbor(int t, int i, int other) {
    tris[t].n[i] = other;
    if (other < 0) return;
    const int j = OppIndex(tris[other], tris[t].v[Next3(i)], tris[t].v[Prev3(i)]);
    tris[other].n[j] = t;
    // A ring edge stays constrained whichever side is rebuilt.
    tris[t].constrained |= static_cast<unsigned char>(((tris[other].constrained >> j) & 1u) << i);
}

void Sweep::MarkConstrained(int t, int i) {
    tris[t].constrained |= static_cast<unsigned char>(1u << i);
    const int u = tris[t].n[i];
    if (u < 0) return;
    const int j = OppIndex(tris[u], tris[t].v[Next3(i)], tris[t].v[Prev3(i)]);
    tris[u].constrained |= static_cast<unsigned char>(1u << j);
}

// Keeps the per-point triangle and the front's triangle links current after a triangle is rewritten.
void Sweep::Touch(int t) {
    const Tri& tr = tris[t];
    for (int k = 0; k < 3; ++k) {
        vertTri[tr.v[k]] = t;
        // A front edge left -> right runs right -> left in the counter-clockwise triangle below it.
        const int right = tr.v[k], left = tr.v[Next3(k)];
        const int ln = frontNode[left];
        if (ln >= 0 && nodes[ln].next >= 0 && nodes[ln].next == frontNode[right]) nodes[ln].tri = t;
    }
}

bool Sweep::Prepare(std::string& error) {
    const int n = static_cast<int>(set.points.size());
    pts.reserve(n + 2);
    pts = set.points;
    order.clear();
    order.reserve(n);
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < n; ++i) {
        if (!set.IsUsed(i)) continue;
        order.push_back(i);
        const Point& p = pts[i];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    keys.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) keys[k] = {pts[order[k]].y, pts[order[k]].x, order[k]};
    std::sort(keys.begin(), keys.end(), [](const SortKey& p, const SortKey& q) {
        return p.y < q.y || (p.y == q.y && (p.x < q.x || (p.x == q.x && p.i < q.i)));
    });
    // Points at the same place become one vertex, the first of them by index; the others follow it
    // in nextSame and appear in no triangle.
    alias.assign(n, -1);
    nextSame.assign(n, -1);
    order.clear();
    for (size_t k = 0; k < keys.size(); ++k) {
        const int i = keys[k].i;
        if (k > 0 && keys[k - 1].x == keys[k].x && keys[k - 1].y == keys[k].y) {
            const int rep = alias[keys[k - 1].i];
            alias[i] = rep;
            nextSame[keys[k - 1].i] = i;
            if (!CheckSharedPoint(rep, error)) return false;
        } else {
            alias[i] = i;
            order.push_back(i);
        }
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    const double dx = std::max(kFrameMargin * (maxX - minX), 0.05 * extent);
    const double dy = std::max(kFrameMargin * (maxY - minY), 0.05 * extent);
    if (!std::isfinite(dx + dy) || !(extent > 0)) {
        error = "input extent is zero or too large";
        return false;
    }
    head = n;
    tail = n + 1;
    pts.push_back({maxX + dx, minY - dy});
    pts.push_back({minX - dx, minY - dy});
    if (pts[head].x <= maxX || pts[tail].x >= minX || pts[head].y >= minY) {
        error = "input coordinates too large for the sweep frame";
        return false;
    }
    return true;
}

bool Sweep::Run(std::string& error) {
    const int np = static_cast<int>(pts.size());
    tris.clear();
    tris.reserve(2 * np + 8);
    nodes.clear();
    nodes.reserve(np + 2);
    frontNode.assign(np, -1);
    vertTri.assign(np, -1);
    passed.assign(np, 0);
    // Only a guard against endless flipping: Lawson's flips are quadratic at worst.
    flipBudget = 64L * np + 4096 + static_cast<long>(np) * (np / 4);
    // Scratch sized once so that events do not grow it step by step.
    stack.reserve(64);
    crossing.reserve(64);
    fresh.reserve(64);

    // First triangle: the lowest point over the two artificial ones.
    const int p0 = order[0];
    const int t0 = NewTri(tail, head, p0);
    nodes.push_back({tail, -1, 1, t0});
    nodes.push_back({p0, 0, 2, t0});
    nodes.push_back({head, 1, -1, -1});
    frontNode[tail] = 0;
    frontNode[p0] = 1;
    frontNode[head] = 2;
    Touch(t0);
    searchNode = 1;

    for (size_t k = 0; k < order.size(); ++k) {
        const int p = order[k];
        if (k > 0 && !PointEvent(p, error)) return false;
        // Edge events for the ring edges whose upper end is p (or a point at the same place).
        for (int o = p; o >= 0; o = nextSame[o]) {
            if (set.ringNext[o] < 0) continue;
            const int nb[2] = {alias[set.ringPrev[o]], alias[set.ringNext[o]]};
            for (int q : nb) {
                const Point& P = pts[p];
                const Point& Q = pts[q];
                const bool below = Q.y < P.y || (Q.y == P.y && Q.x < P.x);
                if (!below) continue;
                if (!FillBelowSegment(frontNode[p] >= 0 ? frontNode[p] : -1, q, error)) return false;
                if (!InsertSegment(p, q, error)) return false;
            }
        }
    }
    return true;
}

int Sweep::LocateNode(double x) {
    int n = searchNode;
    while (pts[nodes[n].point].x > x) n = nodes[n].prev;
    while (pts[nodes[nodes[n].next].point].x <= x) n = nodes[n].next;
    return n;
}

bool Sweep::PointEvent(int p, std::string& error) {
    const double px = pts[p].x;
    const int node = LocateNode(px);
    const int nx = nodes[node].next;
    const int l = nodes[node].point, r = nodes[nx].point;
    const int t = NewTri(p, l, r);
    SetNeighbor(t, 0, nodes[node].tri);
    const int pn = static_cast<int>(nodes.size());
    nodes.push_back({p, node, nx, t});
    nodes[node].next = pn;
    nodes[nx].prev = pn;
    nodes[node].tri = t;
    frontNode[p] = pn;
    Touch(t);
    searchNode = pn;
    if (!LegalizeApex(t, error)) return false;
    // Directly above a front point: cover it so the front stays strictly monotone in x.
    if (pts[l].x == px && !Fill(node, error)) return false;

    // Close narrow valleys next to the new point; keeps the front short and the triangles fat.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        const int n = nodes[pn].next;
        if (nodes[n].next < 0 || !IsValley(n)) break;
        const Point& c = pts[nodes[n].point];
        const Point& a = pts[p];
        const Point& b = pts[nodes[nodes[n].next].point];
        if ((a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y) <= 0) break;
        if (!Fill(n, error)) return false;
    }
    for (int guard = 0; guard < 1 << 20; ++guard) {
        const int n = nodes[pn].prev;
        if (nodes[n].prev < 0 || !IsValley(n)) break;
        const Point& c = pts[nodes[n].point];
        const Point& a = pts[p];
        const Point& b = pts[nodes[nodes[n].prev].point];
        if ((a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y) <= 0) break;
        if (!Fill(n, error)) return false;
    }
    return true;
}

bool Sweep::IsValley(int node) const {
    const Node& n = nodes[node];
    if (n.prev < 0 || n.next < 0) return false;
    return Orient(nodes[n.prev].point, n.point, nodes[n.next].point) > 0;
}

bool Sweep::Fill(int node, std::string& error) {
    const int pv = nodes[node].prev, nx = nodes[node].next;
    const int a = nodes[pv].point, b = nodes[node].point, c = nodes[nx].point;
    const int t = NewTri(a, b, c);
    SetNeighbor(t, 2, nodes[pv].tri);
    SetNeighbor(t, 0, nodes[node].tri);
    nodes[pv].next = nx;
    nodes[nx].prev = pv;
    nodes[pv].tri = t;
    frontNode[b] = -1;
    if (searchNode == node) searchNode = pv;
    Touch(t);
    return Legalize(t, error);
}

bool Sweep::FillBelowSegment(int pNode, int q, std::string& error) {
    if (pNode < 0) return true;
    const int p = nodes[pNode].point;
    const double qx = pts[q].x, px = pts[p].x;
    if (qx == px) return true;
    const bool toRight = qx > px;
    const int left = toRight ? p : q, right = toRight ? q : p;
    int n = toRight ? nodes[pNode].next : nodes[pNode].prev;
    for (long guard = 0; n >= 0 && guard < 4L * static_cast<long>(nodes.size()) + 16; ++guard) {
        const int pt = nodes[n].point;
        if (pt == q || (toRight ? pts[pt].x >= qx : pts[pt].x <= qx)) return true;
        if (Orient(left, right, pt) < 0 && IsValley(n)) {
            const int back = toRight ? nodes[n].prev : nodes[n].next;
            if (!Fill(n, error)) return false;
            n = back == pNode ? (toRight ? nodes[pNode].next : nodes[pNode].prev) : back;
        } else {
            n = toRight ? nodes[n].next : nodes[n].prev;
        }
    }
    error = "internal: front fill did not finish";
    return false;
}

// The triangle at a through which the segment a-b leaves; or the edge a-b itself; or the first
// vertex on the segment (collinear), which splits it.
bool Sweep::FindStart(int a, int b, int& start, int& collinear, bool& exists) const {
    collinear = -1;
    exists = false;
    const Point& A = pts[a];
    const Point& B = pts[b];
    auto test = [&](int t) {
        const Tri& tr = tris[t];
        const int ia = IndexOf(tr, a);
        const int u = tr.v[Next3(ia)], w = tr.v[Prev3(ia)];
        if (u == b || w == b) {
            exists = true;
            start = t;
            return true;
        }
        const int ou = Orient(a, u, b);
        const int ow = Orient(a, w, b);
        const Point& U = pts[u];
        const Point& W = pts[w];
        if (ou == 0 && (U.x - A.x) * (B.x - A.x) + (U.y - A.y) * (B.y - A.y) > 0) {
            collinear = u;
            start = t;
            return true;
        }
        if (ow == 0 && (W.x - A.x) * (B.x - A.x) + (W.y - A.y) * (B.y - A.y) > 0) {
            collinear = w;
            start = t;
            return true;
        }
        if (ou > 0 && ow < 0) {
            start = t;
            return true;
        }
        return false;
    };
    const int t0 = vertTri[a];
    const long limit = static_cast<long>(tris.size()) + 4;
    int t = t0;
    for (long k = 0; k < limit; ++k) {  // counter-clockwise around a
        if (test(t)) return true;
        const int nt = tris[t].n[Next3(IndexOf(tris[t], a))];
        if (nt < 0) break;
        if (nt == t0) return false;
        t = nt;
    }
    t = t0;
    for (long k = 0; k < limit; ++k) {  // clockwise, when the fan is open
        const int nt = tris[t].n[Prev3(IndexOf(tris[t], a))];
        if (nt < 0 || nt == t0) return false;
        t = nt;
        if (test(t)) return true;
    }
    return false;
}

bool Sweep::ConstrainPiece(int t, int x, int y, std::string& error) {
    const int i = OppIndex(tris[t], x, y);
    if ((tris[t].constrained >> i) & 1) {
        error = "ring edges overlap between points " + std::to_string(x) + " and " + std::to_string(y);
        return false;
    }
    MarkConstrained(t, i);
    return true;
}

bool Sweep::CheckPassThrough(int a, int b, int v, std::string& error) {
    // Two edges through one vertex cross there (or overlap, which is refused as well).
    if (passed[v]) {
        error = "ring edges cross at point " + std::to_string(v);
        return false;
    }
    passed[v] = 1;
    for (int o = v; o >= 0; o = nextSame[o]) {
        if (o >= set.freeStart) continue;  // a free point on an edge fails the placement check
        if (Orient(a, b, set.ringPrev[o]) * Orient(a, b, set.ringNext[o]) < 0) {
            error = "a ring passes through point " + std::to_string(o) + " on the edge from point " +
                    std::to_string(a);
            return false;
        }
    }
    return true;
}

// Rings meeting at a shared point may touch there but not cross: around the point, the two edges
// of each ring visit must not interleave with another visit's (checked like nested brackets).
bool Sweep::CheckSharedPoint(int rep, std::string& error) {
    spokes.clear();
    for (int o = rep; o >= 0; o = nextSame[o]) {
        if (o >= set.freeStart) continue;
        spokes.push_back({set.ringPrev[o], o});
        spokes.push_back({set.ringNext[o], o});
    }
    const Point& c = pts[rep];
    auto upper = [&](int q) { return pts[q].y > c.y || (pts[q].y == c.y && pts[q].x > c.x); };
    std::sort(spokes.begin(), spokes.end(), [&](const std::pair<int, int>& l, const std::pair<int, int>& r) {
        const bool ul = upper(l.first), ur = upper(r.first);
        if (ul != ur) return ul;
        return Predicates::Orient(c, pts[l.first], pts[r.first]) > 0;
    });
    for (size_t k = 1; k < spokes.size(); ++k) {
        const int q0 = spokes[k - 1].first, q1 = spokes[k].first;
        if (upper(q0) == upper(q1) && Predicates::Orient(c, pts[q0], pts[q1]) == 0) {
            error = "ring edges overlap at the shared point " + std::to_string(rep);
            return false;
        }
    }
    brackets.clear();
    for (const auto& s : spokes) {
        if (!brackets.empty() && brackets.back() == s.second)
            brackets.pop_back();
        else
            brackets.push_back(s.second);
    }
    if (!brackets.empty()) {
        error = "rings cross at the shared point " + std::to_string(rep);
        return false;
    }
    return true;
}

// Walks the triangles the segment a -> b crosses from tris[start] (which holds a), gathering the crossed
// edges in crossing, up to b or to the first vertex exactly on the segment (end).
bool Sweep::WalkCrossed(int start, int a, int b, int& end, std::string& error) {
    crossing.clear();
    const Tri& t0 = tris[start];
    const int ia = IndexOf(t0, a);
    int u = t0.v[Next3(ia)], w = t0.v[Prev3(ia)];  // u right of a -> b, w left
    int cur = start, edge = ia;                    // the crossed edge is opposite tris[cur].v[edge]
    const long walkLimit = static_cast<long>(tris.size()) + 4;
    for (long k = 0; k < walkLimit && end < 0; ++k) {
        if ((tris[cur].constrained >> edge) & 1) {
            error = "ring edges cross near points " + std::to_string(a) + " and " + std::to_string(b);
            return false;
        }
        const int nxt = tris[cur].n[edge];
        if (nxt < 0) {
            error =
                "internal: edge " + std::to_string(a) + "-" + std::to_string(b) + " leaves the triangulation";
            return false;
        }
        crossing.push_back({u, w});
        const Tri& tn = tris[nxt];
        const int jv = OppIndex(tn, u, w);
        const int v = tn.v[jv];
        const int o = v == b ? 0 : Orient(a, b, v);
        // tn runs v -> w -> u counter-clockwise.
        if (o == 0) {
            end = v;
        } else if (o < 0) {
            u = v;
            edge = Prev3(jv);
        } else {
            w = v;
            edge = Next3(jv);
        }
        cur = nxt;
    }
    if (end < 0) {
        error = "internal: edge walk did not finish";
        return false;
    }
    return true;
}

bool Sweep::InsertSegment(int a, int b, std::string& error) {
    const int limit = static_cast<int>(pts.size()) + 2;
    for (int step = 0; step < limit; ++step) {
        int start = -1, collinear = -1;
        bool exists = false;
        if (!FindStart(a, b, start, collinear, exists)) {
            error =
                "internal: edge " + std::to_string(a) + "-" + std::to_string(b) + " leaves the triangulation";
            return false;
        }
        if (exists) return ConstrainPiece(start, a, b, error);
        if (collinear >= 0) {
            // A point on the edge: the edge runs in two constrained pieces.
            if (!CheckPassThrough(a, b, collinear, error) || !ConstrainPiece(start, a, collinear, error))
                return false;
            a = collinear;
            continue;
        }
        int end = -1;
        if (!WalkCrossed(start, a, b, end, error)) return false;
        if (end != b && !CheckPassThrough(a, b, end, error)) return false;
        if (!FlipOut(a, end, error)) return false;
        if (end == b) return true;
        a = end;
    }
    error = "internal: edge insertion did not finish";
    return false;
}

// Finds the triangle holding edge x-y by turning around x; -1 when the edge does not exist.
int Sweep::FindEdge(int x, int y) const {
    const int t0 = vertTri[x];
    const long limit = static_cast<long>(tris.size()) + 4;
    int t = t0;
    for (long k = 0; k < limit; ++k) {
        if (IndexOf(tris[t], y) >= 0) return t;
        const int nt = tris[t].n[Next3(IndexOf(tris[t], x))];
        if (nt < 0) break;
        if (nt == t0) return -1;
        t = nt;
    }
    t = t0;
    for (long k = 0; k < limit; ++k) {
        const int nt = tris[t].n[Prev3(IndexOf(tris[t], x))];
        if (nt < 0 || nt == t0) return -1;
        t = nt;
        if (IndexOf(tris[t], y) >= 0) return t;
    }
    return -1;
}

// Flips the crossed edges away until a-end is an edge (each crossed edge whose quad is convex is
// flipped; one is always flippable), then restores the Delaunay property around the new edges.
bool Sweep::FlipOut(int a, int end, std::string& error) {
    fresh.clear();
    size_t next = 0;  // the crossed edges form a queue; unflippable ones go to its back
    const long limit = 16L * static_cast<long>(crossing.size() * crossing.size()) + 64;
    for (long guard = 0; next < crossing.size(); ++guard) {
        if (guard > limit) {
            error = "internal: edge flips for a constrained edge did not finish";
            return false;
        }
        const auto [x, y] = crossing[next++];
        const int t = FindEdge(x, y);
        if (t < 0) {
            error = "internal: crossed edge vanished";
            return false;
        }
        const int i = OppIndex(tris[t], x, y);
        const int u = tris[t].n[i];
        if (u < 0) {
            error = "internal: crossed edge on the front";
            return false;
        }
        const int j = OppIndex(tris[u], x, y);
        const int p = tris[t].v[i], q = tris[u].v[j];
        const int b = tris[t].v[Next3(i)], c = tris[t].v[Prev3(i)];
        if (Orient(p, b, q) <= 0 || Orient(p, q, c) <= 0) {
            crossing.push_back({x, y});  // not convex yet: try again after others moved
            continue;
        }
        Flip(t, i, u, j);
        const int op = Orient(a, end, p), oq = Orient(a, end, q);
        if (op * oq < 0)
            crossing.push_back({p, q});
        else
            fresh.push_back({p, q});
    }
    const int t = FindEdge(a, end);
    if (t < 0) {
        error = "internal: constrained edge missing after flips";
        return false;
    }
    if (!ConstrainPiece(t, a, end, error)) return false;
    for (const auto& [x, y] : fresh) {
        const int f = FindEdge(x, y);
        if (f >= 0 && !Legalize(f, error)) return false;
    }
    return true;
}

// Flips for a new point at v[0] of t0: only edges opposite that point can turn illegal, and every
// flip keeps it at v[0] of both new triangles.
bool Sweep::LegalizeApex(int t0, std::string& error) {
    stack.clear();
    stack.push_back(t0);
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        const Tri& tr = tris[t];
        const int u = tr.n[0];
        if (u < 0 || (tr.constrained & 1)) continue;
        const int j = OppIndex(tris[u], tr.v[1], tr.v[2]);
        if (Predicates::InCircle(pts[tr.v[0]], pts[tr.v[1]], pts[tr.v[2]], pts[tris[u].v[j]]) <= 0) continue;
        if (--flipBudget < 0) {
            error = "internal: edge flips did not settle";
            return false;
        }
        Flip(t, 0, u, j);
        stack.push_back(t);
        stack.push_back(u);
    }
    return true;
}

// General flips: each entry is a triangle and the edge to skip (the diagonal a flip just made, which
// is legal by construction); 3 skips none. An entry left stale by later flips only re-checks.
bool Sweep::Legalize(int t0, std::string& error) {
    stack.clear();
    stack.push_back(4 * t0 + 3);
    while (!stack.empty()) {
        const int t = stack.back() >> 2, skip = stack.back() & 3;
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const Tri& tr = tris[t];
            if (i == skip || ((tr.constrained >> i) & 1)) continue;
            const int u = tr.n[i];
            if (u < 0) continue;
            const int j = OppIndex(tris[u], tr.v[Next3(i)], tr.v[Prev3(i)]);
            const int d = tris[u].v[j];
            if (Predicates::InCircle(pts[tr.v[0]], pts[tr.v[1]], pts[tr.v[2]], pts[d]) <= 0) continue;
            if (--flipBudget < 0) {
                error = "internal: edge flips did not settle";
                return false;
            }
            Flip(t, i, u, j);
            stack.push_back(4 * t + 1);  // the new diagonal is opposite v[1] in t and v[2] in u
            stack.push_back(4 * u + 2);
            break;
        }
    }
    return true;
}

// t = (a, b, c) with a = v[i]; u = (d, c, b) with d = v[j]. Afterwards t = (a, b, d), u = (a, d, c).
void Sweep::Flip(int t, int i, int u, int j) {
    const Tri T = tris[t];
    const Tri U = tris[u];
    const int a = T.v[i], b = T.v[Next3(i)], c = T.v[Prev3(i)];
    const int d = U.v[j];
    const int nAB = T.n[Prev3(i)], nCA = T.n[Next3(i)];
    const int nDC = U.n[Prev3(j)], nBD = U.n[Next3(j)];
    const unsigned cAB = (T.constrained >> Prev3(i)) & 1, cCA = (T.constrained >> Next3(i)) & 1;
    const unsigned cDC = (U.constrained >> Prev3(j)) & 1, cBD = (U.constrained >> Next3(j)) & 1;
    tris[t] = {{a, b, d}, {nBD, u, nAB}, static_cast<unsigned char>(cBD | (cAB << 2))};
    tris[u] = {{a, d, c}, {nDC, nCA, t}, static_cast<unsigned char>(cDC | (cCA << 1))};
    if (nBD >= 0) tris[nBD].n[OppIndex(tris[nBD], b, d)] = t;
    if (nCA >= 0) tris[nCA].n[OppIndex(tris[nCA], c, a)] = u;
    Touch(t);
    Touch(u);
}

bool Sweep::CollectInside(std::vector<Triangle>& out, std::string& error) {
    const int nt = static_cast<int>(tris.size());
    state.assign(nt, -1);
    stack.clear();
    for (int t = 0; t < nt; ++t) {
        const Tri& tr = tris[t];
        const bool artificial = tr.v[0] >= head || tr.v[1] >= head || tr.v[2] >= head;
        if (artificial && state[t] < 0) {
            state[t] = 0;
            stack.push_back(t);
        }
    }
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const int u = tris[t].n[i];
            if (u < 0) continue;
            const signed char s = static_cast<signed char>(state[t] ^ ((tris[t].constrained >> i) & 1));
            if (state[u] < 0) {
                state[u] = s;
                stack.push_back(u);
            } else if (state[u] != s) {
                error = "rings cross or touch in a way that leaves inside and outside undefined";
                return false;
            }
        }
    }
    if (!CheckPlacement(state, error)) return false;
    int inside = 0;
    for (int t = 0; t < nt; ++t) inside += state[t] == 1;
    out.clear();
    out.reserve(inside);
    for (int t = 0; t < nt; ++t) {
        if (state[t] != 1) continue;
        const Tri& tr = tris[t];
        out.push_back({tr.v[0], tr.v[1], tr.v[2]});
    }
    return true;
}

}  // namespace tri

namespace tri {

// The side states of ring r next to its first point: the triangle left and right of the first piece.
void Sweep::RingSides(int r, const std::vector<signed char>& state, int& left, int& right) const {
    left = right = 0;
    const int i = alias[set.rings[r].first], j = alias[set.ringNext[set.rings[r].first]];
    const Point& A = pts[i];
    const Point& B = pts[j];
    auto onRay = [&](int x) {
        const Point& X = pts[x];
        return Orient(i, j, x) == 0 && (X.x - A.x) * (B.x - A.x) + (X.y - A.y) * (B.y - A.y) > 0;
    };
    auto visit = [&](int t) {
        const int k = IndexOf(tris[t], i);
        if (onRay(tris[t].v[Next3(k)])) left = state[t];
        if (onRay(tris[t].v[Prev3(k)])) right = state[t];
    };
    const int t0 = vertTri[i];
    const long limit = static_cast<long>(tris.size()) + 4;
    int t = t0;
    bool closed = false;
    for (long k = 0; k < limit; ++k) {
        visit(t);
        const int nt = tris[t].n[Next3(IndexOf(tris[t], i))];
        if (nt < 0) break;
        if (nt == t0) {
            closed = true;
            break;
        }
        t = nt;
    }
    t = t0;
    for (long k = 0; !closed && k < limit; ++k) {
        const int nt = tris[t].n[Prev3(IndexOf(tris[t], i))];
        if (nt < 0 || nt == t0) break;
        t = nt;
        visit(t);
    }
}

// Holes must lie inside the outline and outside each other, free points strictly inside: read off the
// parity flood next to each ring and around each free point.
bool Sweep::CheckPlacement(const std::vector<signed char>& state, std::string& error) const {
    for (size_t r = 0; r < set.rings.size(); ++r) {
        long double area = 0;
        const int first = set.rings[r].first;
        const Point& o = pts[first];
        for (int k = 0, i = first; k < set.rings[r].count; ++k, i = set.ringNext[i]) {
            const Point& p = pts[i];
            const Point& q = pts[set.ringNext[i]];
            area += (static_cast<long double>(p.x) - o.x) * (static_cast<long double>(q.y) - o.y) -
                    (static_cast<long double>(q.x) - o.x) * (static_cast<long double>(p.y) - o.y);
        }
        int left = 0, right = 0;
        RingSides(static_cast<int>(r), state, left, right);
        const int inner = area > 0 ? left : right, outer = area > 0 ? right : left;
        if (r == 0 && (inner != 1 || outer != 0)) {
            error = "the outline lies inside a hole";
            return false;
        }
        if (r > 0 && (inner != 0 || outer != 1)) {
            error = "hole " + std::to_string(r - 1) + " lies outside the outline or inside another hole";
            return false;
        }
    }
    for (size_t t = 0; t < tris.size(); ++t) {
        if (state[t] == 1) continue;
        for (int v : tris[t].v) {
            if (v >= set.freeStart && v < head) {
                error = "Steiner point " + std::to_string(v) + " is not strictly inside the polygon";
                return false;
            }
        }
    }
    return true;
}

}  // namespace tri

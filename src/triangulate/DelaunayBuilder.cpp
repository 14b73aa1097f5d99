// Point insertion in a randomised order, ring edges by flipping crossed edges away, the parity flood
// that tells inside from outside, and the placement checks read off it.
#include "triangulate/DelaunayBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "triangulate/Predicates.h"

namespace tri {
namespace {

inline int Next3(int i) { return i == 2 ? 0 : i + 1; }
inline int Prev3(int i) { return i == 0 ? 2 : i - 1; }

}  // namespace

int DelaunayBuilder::Orient(int a, int b, int c) const {
    if (a == b || b == c || c == a) return 0;  // spares the exact fallback a certain zero
    return Predicates::Orient(pts[a], pts[b], pts[c]);
}

int DelaunayBuilder::IndexOf(const Tri& t, int v) {
    return t.v[0] == v ? 0 : (t.v[1] == v ? 1 : (t.v[2] == v ? 2 : -1));
}

int DelaunayBuilder::OppIndex(const Tri& t, int x, int y) {
    return (t.v[0] != x && t.v[0] != y) ? 0 : ((t.v[1] != x && t.v[1] != y) ? 1 : 2);
}

int DelaunayBuilder::NewTri(int a, int b, int c) {
    tris.push_back({{a, b, c}, {-1, -1, -1}});
    return static_cast<int>(tris.size()) - 1;
}

void DelaunayBuilder::SetNeighbor(int t, int i, int other) {
    tris[t].n[i] = other;
    if (other < 0) return;
    const int j = OppIndex(tris[other], tris[t].v[Next3(i)], tris[t].v[Prev3(i)]);
    tris[other].n[j] = t;
}

void DelaunayBuilder::MarkConstrained(int t, int i) {
    constrained[t] |= static_cast<unsigned char>(1u << i);
    const int u = tris[t].n[i];
    if (u < 0) return;
    const int j = OppIndex(tris[u], tris[t].v[Next3(i)], tris[t].v[Prev3(i)]);
    constrained[u] |= static_cast<unsigned char>(1u << j);
}

// Keeps the per-point triangle current after a triangle is rewritten.
void DelaunayBuilder::Touch(int t) {
    for (int v : tris[t].v) vertTri[v] = t;
}

bool DelaunayBuilder::Prepare(const RingSet& set, std::string& error) {
    input = &set;
    const int n = static_cast<int>(input->points.size());
    pts.reserve(n + 3);
    pts = input->points;
    order.clear();
    order.reserve(n);
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < n; ++i) {
        if (!input->IsUsed(i)) continue;
        order.push_back(i);
        const Point& p = pts[i];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    SortBottomToTop(minY, maxY);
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
    // A frame triangle well around the input; its triangles are outside and seed the parity flood.
    const double extent = std::max(maxX - minX, maxY - minY);
    const double cx = 0.5 * (minX + maxX), cy = 0.5 * (minY + maxY), e = extent;
    if (!std::isfinite(4 * e) || !(extent > 0)) {
        error = "input extent is zero or too large";
        return false;
    }
    head = n;
    tail = n + 1;
    top = n + 2;
    pts.push_back({cx + 4 * e, cy - 2 * e});
    pts.push_back({cx - 4 * e, cy - 2 * e});
    pts.push_back({cx, cy + 4 * e});
    if (pts[head].x <= maxX || pts[tail].x >= minX || pts[head].y >= minY || pts[top].y <= maxY) {
        error = "input coordinates too large for the frame";
        return false;
    }
    return true;
}

// keys: the used points by y, then x, then index. A large input is first dealt into buckets by y
// (about one a point), each of which then sorts alone, in cache: sorting the whole array at once
// streams it through memory a dozen times.
void DelaunayBuilder::SortBottomToTop(double minY, double maxY) {
    const auto before = [](const SortKey& p, const SortKey& q) {
        return p.y < q.y || (p.y == q.y && (p.x < q.x || (p.x == q.x && p.i < q.i)));
    };
    const size_t m = order.size();
    keys.resize(m);
    constexpr size_t kBucketsFrom = 1 << 12;
    if (m < kBucketsFrom || !(maxY > minY)) {
        for (size_t k = 0; k < m; ++k) keys[k] = {pts[order[k]].y, pts[order[k]].x, order[k]};
        std::sort(keys.begin(), keys.end(), before);
        return;
    }
    // The bucket never decreases with y: subtraction and scaling round monotonically.
    const double scale = static_cast<double>(m) / (maxY - minY);
    const auto bucket = [&](double y) { return std::min(m - 1, static_cast<size_t>((y - minY) * scale)); };
    bucketStart.assign(m + 1, 0);
    for (int p : order) ++bucketStart[bucket(pts[p].y) + 1];
    for (size_t b = 0; b < m; ++b) bucketStart[b + 1] += bucketStart[b];
    for (int p : order) keys[bucketStart[bucket(pts[p].y)]++] = {pts[p].y, pts[p].x, p};
    // Each bucket's start moved to its end, which is the next one's start.
    for (size_t b = 0, from = 0; b < m; from = bucketStart[b++])
        if (bucketStart[b] - from > 1) std::sort(keys.begin() + from, keys.begin() + bucketStart[b], before);
}

bool DelaunayBuilder::Run(std::string& error) {
    const int np = static_cast<int>(pts.size());
    tris.clear();
    tris.reserve(2 * np + 8);
    constrained.clear();
    vertTri.assign(np, -1);
    passed.assign(np, 0);
    side.resize(np);
    marked.assign(input->points.size(), 0);
    // Only a guard against endless flipping; randomised insertion keeps the expected count linear.
    flipBudget = 64L * np + 4096 + static_cast<long>(np) * (np / 4);
    stack.reserve(64);
    crossing.reserve(64);
    fresh.reserve(64);

    Touch(NewTri(tail, head, top));
    InsertionOrder();
    // Each walk starts from the point inserted last or, when it is not much farther, from a ring
    // neighbour already in: on a smooth outline the neighbour is right next to the point, where the
    // last point, though near, may lie across long thin triangles along the ring. On a ragged one
    // the neighbours are far and the last point is kept.
    int last = -1;
    for (int p : insertion) {
        int from = last;
        if (input->ringNext[p] >= 0) {
            auto dist2 = [&](int q) {
                const double dx = pts[q].x - pts[p].x, dy = pts[q].y - pts[p].y;
                return dx * dx + dy * dy;
            };
            double best = last >= 0 ? 16 * dist2(last) : INFINITY;
            for (const int q : {alias[input->ringPrev[p]], alias[input->ringNext[p]]}) {
                if (vertTri[q] < 0) continue;
                const double d = dist2(q);
                if (d <= best) best = d, from = q;
            }
        }
        if (!InsertPoint(p, from >= 0 ? vertTri[from] : 0, error)) return false;
        last = p;
    }
    // Most ring edges are edges already. They are marked first, in the order of the input, where ring
    // neighbours are neighbours in memory; marking them moves nothing, and no later flip could move
    // them (a flip removes only edges that cross a ring edge or leave the triangulation for good).
    constrained.assign(tris.size(), 0);  // no flip creates or removes a triangle from here on
    const auto below = [&](int q, int p) {
        return pts[q].y < pts[p].y || (pts[q].y == pts[p].y && pts[q].x < pts[p].x);
    };
    for (int o = 0; o < input->freeStart; ++o) {
        if (input->ringNext[o] < 0) continue;
        int p = alias[o], q = alias[input->ringNext[o]];
        if (below(p, q)) std::swap(p, q);
        const int t = FindEdge(p, q);
        marked[o] = t >= 0;
        if (t >= 0 && !ConstrainPiece(t, p, q, error)) return false;
    }
    // The others bottom to top by their upper end, so that refusals name the same edge whatever the
    // insertion order of the points was. An edge is known by the ring point it leaves.
    for (int p : order) {
        for (int o = p; o >= 0; o = nextSame[o]) {
            if (input->ringNext[o] < 0) continue;
            const int from[2] = {input->ringPrev[o], o};
            const int nb[2] = {alias[input->ringPrev[o]], alias[input->ringNext[o]]};
            for (int k = 0; k < 2; ++k)
                if (!marked[from[k]] && below(nb[k], p) && !InsertSegment(p, nb[k], error)) return false;
        }
    }
    return true;
}

namespace {

// Position along a Hilbert curve over a grid of 2^bits (at most 2^16) cells a side, two bits per
// level from a table: the curve's orientation within a cell is one of four states (swapped or not,
// mirrored or not). A table rather than branches: the branches on random points mispredict half the
// time, which cost more than the rest of the ordering.
struct HilbertTable {
    // By state << 2 | x bit << 1 | y bit: the digit, then the next state << 2.
    unsigned char step[16];
    constexpr HilbertTable() : step() {
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned swapped = (i >> 2) & 1, mirrored = i >> 3, xb = (i >> 1) & 1, yb = i & 1;
            const unsigned rx = (swapped ? yb : xb) ^ mirrored, ry = (swapped ? xb : yb) ^ mirrored;
            unsigned nextSwapped = swapped, nextMirrored = mirrored;
            if (ry == 0) {
                nextMirrored ^= rx;
                nextSwapped ^= 1;
            }
            step[i] = static_cast<unsigned char>(((3 * rx) ^ ry) | (nextSwapped | nextMirrored << 1) << 2);
        }
    }
};
constexpr HilbertTable kHilbert;

std::uint32_t HilbertIndex(std::uint32_t x, std::uint32_t y, int bits) {
    std::uint32_t d = 0, state = 0;
    for (int b = bits - 1; b >= 0; --b) {
        const unsigned e = kHilbert.step[state << 2 | ((x >> b) & 1) << 1 | ((y >> b) & 1)];
        d = d << 2 | (e & 3);
        state = e >> 2;
    }
    return d;
}

// From this size on the rounds are ordered in linear time (the sort's setup costs more below it).
constexpr int kRadixOrderFrom = 1 << 12;

}  // namespace

// Biased randomised insertion order: a fixed-seed shuffle cut into rounds that double in size, each
// round along a Hilbert curve. Randomness bounds the expected number of flips whatever the shape
// (smooth outlines inserted bottom to top cost a quadratic number); the curve keeps point location
// walks short. The seed is fixed so that a run is a pure function of its input.
void DelaunayBuilder::InsertionOrder() {
    insertion = order;
    const int n = static_cast<int>(insertion.size());
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    for (int i = n - 1; i > 0; --i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const int j = static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(i + 1));
        std::swap(insertion[i], insertion[j]);
    }
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int p : insertion) {
        minX = std::min(minX, pts[p].x), maxX = std::max(maxX, pts[p].x);
        minY = std::min(minY, pts[p].y), maxY = std::max(maxY, pts[p].y);
    }
    // A few cells per point are enough to order them.
    int bits = 2;
    while (bits < 16 && (1 << (2 * bits)) < 4 * n) ++bits;
    const double cells = static_cast<double>((1 << bits) - 1);
    const double sx = maxX > minX ? cells / (maxX - minX) : 0, sy = maxY > minY ? cells / (maxY - minY) : 0;
    // Each point's curve index once, in memory order: the rounds then read it by the shuffle's
    // order from an array a quarter the size of the points.
    hilbert.resize(input->points.size());
    for (int p = 0; p < static_cast<int>(input->points.size()); ++p) {
        if (alias[p] != p) continue;
        hilbert[p] = HilbertIndex(static_cast<std::uint32_t>((pts[p].x - minX) * sx),
                                  static_cast<std::uint32_t>((pts[p].y - minY) * sy), bits);
    }
    curve.resize(n);
    if (n >= kRadixOrderFrom) {
        RoundsByRadix(2 * bits);
        return;
    }
    int end = n;
    while (end > 0) {
        const int begin = end > 64 ? end / 2 : 0;
        for (int k = begin; k < end; ++k) curve[k] = {hilbert[insertion[k]], insertion[k]};
        std::sort(curve.begin() + begin, curve.begin() + end);
        for (int k = begin; k < end; ++k) insertion[k] = curve[k].second;
        end = begin;
    }
}

// The same order as sorting each round by (curve index, point), in linear time: all points once by
// curve index in stable passes over the points in index order (so ties stay by index), then dealt
// to their rounds in that order. On large inputs the per-round sorts were a tenth of the work.
void DelaunayBuilder::RoundsByRadix(int keyBits) {
    const int n = static_cast<int>(insertion.size());
    roundOf.resize(input->points.size());
    int rounds = 0, roundBegin[40];
    for (int end = n; end > 0; ++rounds) {
        const int begin = end > 64 ? end / 2 : 0;
        roundBegin[rounds] = begin;
        for (int k = begin; k < end; ++k) roundOf[insertion[k]] = static_cast<unsigned char>(rounds);
        end = begin;
    }
    int k = 0;
    for (int p = 0; p < static_cast<int>(input->points.size()); ++p)
        if (alias[p] == p) curve[k++] = {hilbert[p], p};
    constexpr int kDigit = 11;
    curveTmp.resize(n);
    for (int shift = 0; shift < keyBits; shift += kDigit) {
        std::uint32_t count[(1 << kDigit) + 1] = {};
        for (const auto& c : curve) ++count[((c.first >> shift) & ((1u << kDigit) - 1)) + 1];
        for (int d = 0; d < (1 << kDigit); ++d) count[d + 1] += count[d];
        for (const auto& c : curve) curveTmp[count[(c.first >> shift) & ((1u << kDigit) - 1)]++] = c;
        curve.swap(curveTmp);
    }
    for (const auto& c : curve) insertion[roundBegin[roundOf[c.second]]++] = c.second;
}

// The triangle holding p by a visibility walk from t (it ends on a Delaunay triangulation); onEdge is
// the index of the edge p lies on, or -1 inside. -1 when the walk fails.
int DelaunayBuilder::Locate(int p, int t, int& onEdge) {
    const long limit = static_cast<long>(tris.size()) + 16;
    int from = -1;  // p lies strictly inside the edge just crossed: no need to test it again
    for (long k = 0; k < limit && t >= 0; ++k) {
        const Tri& tr = tris[t];
        const int first = static_cast<int>(k % 3);  // varied so that no cycle can repeat
        int next = t, zero = -1, zeros = 0;
        for (int s = 0; s < 3 && next == t; ++s) {
            const int i = first + s < 3 ? first + s : first + s - 3;
            if (tr.n[i] == from && from >= 0) continue;
            const int o = Orient(tr.v[Next3(i)], tr.v[Prev3(i)], p);
            if (o < 0)
                next = tr.n[i];  // -1: off the frame
            else if (o == 0)
                zero = i, ++zeros;
        }
        if (next != t) {
            from = t;
            t = next;
            continue;
        }
        // No edge sees p outside: inside, or on one edge (on two it would be a vertex, merged before).
        if (zeros > 1) return -1;
        onEdge = zeros == 1 ? zero : -1;
        return t;
    }
    return -1;
}

// Splits the triangle (or the two triangles at the edge) holding p and restores the Delaunay property.
bool DelaunayBuilder::InsertPoint(int p, int hint, std::string& error) {
    int onEdge = -1;
    const int t = Locate(p, hint, onEdge);
    if (t < 0) {
        error = "internal: point " + std::to_string(p) + " not located";
        return false;
    }
    stack.clear();
    if (onEdge < 0) {
        const Tri T = tris[t];
        const int t1 = NewTri(p, T.v[2], T.v[0]), t2 = NewTri(p, T.v[0], T.v[1]);
        tris[t] = {{p, T.v[1], T.v[2]}, {T.n[0], t1, t2}};
        tris[t1].n[1] = t2, tris[t1].n[2] = t;
        tris[t2].n[1] = t, tris[t2].n[2] = t1;
        SetNeighbor(t1, 0, T.n[1]);
        SetNeighbor(t2, 0, T.n[2]);
        Touch(t), Touch(t1), Touch(t2);
        stack.insert(stack.end(), {t, t1, t2});
    } else {
        // t = (a, b, c) with p on b-c; u = (d, c, b) across it.
        const Tri T = tris[t];
        const int i = onEdge;
        const int u = T.n[i];
        if (u < 0) {
            error = "internal: point " + std::to_string(p) + " on the frame";
            return false;
        }
        const Tri U = tris[u];
        const int j = OppIndex(U, T.v[Next3(i)], T.v[Prev3(i)]);
        const int a = T.v[i], b = T.v[Next3(i)], c = T.v[Prev3(i)], d = U.v[j];
        const int nCA = T.n[Next3(i)], nAB = T.n[Prev3(i)], nBD = U.n[Next3(j)], nDC = U.n[Prev3(j)];
        const int t2 = NewTri(p, a, b), u2 = NewTri(p, d, c);
        tris[t] = {{p, c, a}, {nCA, t2, u2}};
        tris[u] = {{p, b, d}, {nBD, u2, t2}};
        tris[t2].n[1] = u, tris[t2].n[2] = t;
        tris[u2].n[1] = t, tris[u2].n[2] = u;
        SetNeighbor(t2, 0, nAB);
        SetNeighbor(u2, 0, nDC);
        Touch(t), Touch(u), Touch(t2), Touch(u2);
        stack.insert(stack.end(), {t, t2, u, u2});
    }
    return LegalizeApex(error);
}

// The triangle at a through which the segment a-b leaves; or the edge a-b itself; or the first
// vertex on the segment (collinear), which splits it.
bool DelaunayBuilder::FindStart(int a, int b, int& start, int& collinear, bool& exists) const {
    collinear = -1;
    exists = false;
    const Point& A = pts[a];
    const Point& B = pts[b];
    // Counter-clockwise around a, each triangle's w is the next one's u: its side is reused.
    int known = -1, knownSide = 0;
    auto test = [&](int t) {
        const Tri& tr = tris[t];
        const int ia = IndexOf(tr, a);
        const int u = tr.v[Next3(ia)], w = tr.v[Prev3(ia)];
        if (u == b || w == b) {
            exists = true;
            start = t;
            return true;
        }
        const int ou = u == known ? knownSide : Orient(a, u, b);
        const int ow = Orient(a, w, b);
        known = w, knownSide = ow;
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
    // Ring edges that were edges already were marked before: the turn below finds the rare one
    // that flips have made since.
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

bool DelaunayBuilder::ConstrainPiece(int t, int x, int y, std::string& error) {
    const int i = OppIndex(tris[t], x, y);
    if (IsConstrained(t, i)) {
        error = "ring edges overlap between points " + std::to_string(x) + " and " + std::to_string(y);
        return false;
    }
    MarkConstrained(t, i);
    return true;
}

bool DelaunayBuilder::CheckPassThrough(int a, int b, int v, std::string& error) {
    // Two edges through one vertex cross there (or overlap, which is refused as well).
    if (passed[v]) {
        error = "ring edges cross at point " + std::to_string(v);
        return false;
    }
    passed[v] = 1;
    for (int o = v; o >= 0; o = nextSame[o]) {
        if (o >= input->freeStart) continue;  // a free point on an edge fails the placement check
        if (Orient(a, b, input->ringPrev[o]) * Orient(a, b, input->ringNext[o]) < 0) {
            error = "a ring passes through point " + std::to_string(o) + " on the edge from point " +
                    std::to_string(a);
            return false;
        }
    }
    return true;
}

// Rings meeting at a shared point may touch there but not cross: around the point, the two edges
// of each ring visit must not interleave with another visit's (checked like nested brackets).
bool DelaunayBuilder::CheckSharedPoint(int rep, std::string& error) {
    spokes.clear();
    for (int o = rep; o >= 0; o = nextSame[o]) {
        if (o >= input->freeStart) continue;
        spokes.push_back({input->ringPrev[o], o});
        spokes.push_back({input->ringNext[o], o});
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
bool DelaunayBuilder::WalkCrossed(int start, int a, int b, int& end, std::string& error) {
    crossing.clear();
    const Tri& t0 = tris[start];
    const int ia = IndexOf(t0, a);
    int u = t0.v[Next3(ia)], w = t0.v[Prev3(ia)];  // u right of a -> b, w left
    int cur = start, edge = ia;                    // the crossed edge is opposite tris[cur].v[edge]
    side[a] = 0, side[u] = -1, side[w] = 1;
    const long walkLimit = static_cast<long>(tris.size()) + 4;
    for (long k = 0; k < walkLimit && end < 0; ++k) {
        if (IsConstrained(cur, edge)) {
            error = "ring edges cross near points " + std::to_string(a) + " and " + std::to_string(b);
            return false;
        }
        const int nxt = tris[cur].n[edge];
        if (nxt < 0) {
            error =
                "internal: edge " + std::to_string(a) + "-" + std::to_string(b) + " leaves the triangulation";
            return false;
        }
        crossing.push_back({u, w, cur});
        const Tri& tn = tris[nxt];
        const int jv = OppIndex(tn, u, w);
        const int v = tn.v[jv];
        const int o = v == b ? 0 : Orient(a, b, v);
        side[v] = static_cast<signed char>(o);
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

bool DelaunayBuilder::InsertSegment(int a, int b, std::string& error) {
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
int DelaunayBuilder::FindEdge(int x, int y) const {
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

// The hinted triangle when it still holds the edge (flips nearby may have rebuilt it).
int DelaunayBuilder::FindEdge(const Edge& e) const {
    const Tri& h = tris[e.hint];
    if (IndexOf(h, e.x) >= 0 && IndexOf(h, e.y) >= 0) return e.hint;
    return FindEdge(e.x, e.y);
}

// Flips the crossed edges away until a-end is an edge (each crossed edge whose quad is convex is
// flipped; one is always flippable), then restores the Delaunay property around the new edges.
bool DelaunayBuilder::FlipOut(int a, int end, std::string& error) {
    fresh.clear();
    size_t next = 0;  // the crossed edges form a queue; unflippable ones go to its back
    const long limit = 16L * static_cast<long>(crossing.size() * crossing.size()) + 64;
    for (long guard = 0; next < crossing.size(); ++guard) {
        if (guard > limit) {
            error = "internal: edge flips for a constrained edge did not finish";
            return false;
        }
        const Edge edge = crossing[next++];
        const int x = edge.x, y = edge.y;
        const int t = FindEdge(edge);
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
            crossing.push_back({x, y, t});  // not convex yet: try again after others moved
            continue;
        }
        Flip(t, i, u, j);
        // Flips stay among the walk's vertices, whose sides it noted; end is on the line a -> b.
        if (side[p] * side[q] < 0)
            crossing.push_back({p, q, t});
        else
            fresh.push_back({p, q, t});
    }
    const int t = FindEdge(a, end);
    if (t < 0) {
        error = "internal: constrained edge missing after flips";
        return false;
    }
    if (!ConstrainPiece(t, a, end, error)) return false;
    for (const Edge& e : fresh) {
        const int f = FindEdge(e);
        if (f >= 0 && !Legalize(f, error)) return false;
    }
    return true;
}

// Flips for a new point at v[0] of the triangles on the stack: only edges opposite that point can
// turn illegal, and every flip keeps it at v[0] of both new triangles.
bool DelaunayBuilder::LegalizeApex(std::string& error) {
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        const Tri& tr = tris[t];
        const int u = tr.n[0];
        if (u < 0 || IsConstrained(t, 0)) continue;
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
bool DelaunayBuilder::Legalize(int t0, std::string& error) {
    stack.clear();
    stack.push_back(4 * t0 + 3);
    while (!stack.empty()) {
        const int t = stack.back() >> 2, skip = stack.back() & 3;
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const Tri& tr = tris[t];
            if (i == skip || IsConstrained(t, i)) continue;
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
void DelaunayBuilder::Flip(int t, int i, int u, int j) {
    const Tri T = tris[t];
    const Tri U = tris[u];
    const int a = T.v[i], b = T.v[Next3(i)], c = T.v[Prev3(i)];
    const int d = U.v[j];
    const int nAB = T.n[Prev3(i)], nCA = T.n[Next3(i)];
    const int nDC = U.n[Prev3(j)], nBD = U.n[Next3(j)];
    tris[t] = {{a, b, d}, {nBD, u, nAB}};
    tris[u] = {{a, d, c}, {nDC, nCA, t}};
    if (!constrained.empty()) {
        const unsigned ct = constrained[t], cu = constrained[u];
        const unsigned cAB = (ct >> Prev3(i)) & 1, cCA = (ct >> Next3(i)) & 1;
        const unsigned cDC = (cu >> Prev3(j)) & 1, cBD = (cu >> Next3(j)) & 1;
        constrained[t] = static_cast<unsigned char>(cBD | (cAB << 2));
        constrained[u] = static_cast<unsigned char>(cDC | (cCA << 1));
    }
    if (nBD >= 0) tris[nBD].n[OppIndex(tris[nBD], b, d)] = t;
    if (nCA >= 0) tris[nCA].n[OppIndex(tris[nCA], c, a)] = u;
    vertTri[b] = t;
    vertTri[a] = vertTri[d] = vertTri[c] = u;  // as Touch(t) then Touch(u) would leave them
}

void DelaunayBuilder::ReleaseIfLarger(size_t points) {
    if (pts.capacity() <= points + 3 && tris.capacity() <= 2 * points + 8) return;
    *this = DelaunayBuilder();
}

bool DelaunayBuilder::CollectInside(std::vector<Triangle>& out, std::string& error) {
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
            const signed char s = static_cast<signed char>(state[t] ^ ((constrained[t] >> i) & 1));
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
void DelaunayBuilder::RingSides(int r, const std::vector<signed char>& state, int& left, int& right) const {
    left = right = 0;
    const int i = alias[input->rings[r].first], j = alias[input->ringNext[input->rings[r].first]];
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
bool DelaunayBuilder::CheckPlacement(const std::vector<signed char>& state, std::string& error) const {
    for (size_t r = 0; r < input->rings.size(); ++r) {
        long double area = 0;
        const int first = input->rings[r].first;
        const Point& o = pts[first];
        for (int k = 0, i = first; k < input->rings[r].count; ++k, i = input->ringNext[i]) {
            const Point& p = pts[i];
            const Point& q = pts[input->ringNext[i]];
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
    if (input->freeStart == head) return true;  // no free points
    for (size_t t = 0; t < tris.size(); ++t) {
        if (state[t] == 1) continue;
        for (int v : tris[t].v) {
            if (v >= input->freeStart && v < head) {
                error = "Steiner point " + std::to_string(v) + " is not strictly inside the polygon";
                return false;
            }
        }
    }
    return true;
}

}  // namespace tri

// Edge-pair tests by a sort on x, and point-in-ring tests, all on exact orientation signs.
#include "triangulate/InputCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "triangulate/Predicates.h"

namespace tri {
namespace {

struct EdgeBox {
  double minX, maxX, minY, maxY;
  int a;  // edge from a to ringNext[a]
};

// p is strictly inside the segment a-b, given that it is collinear with it.
bool InsideCollinear(const Point& a, const Point& b, const Point& p) {
  // Collinear points can be compared on one axis; y serves only when the segment is vertical. The
  // strict comparisons keep the segment's own ends out.
  if (a.x != b.x) return (p.x > std::min(a.x, b.x)) && (p.x < std::max(a.x, b.x));
  return (p.y > std::min(a.y, b.y)) && (p.y < std::max(a.y, b.y));
}

std::string Describe(const char* what, int i, int j) {
  return std::string(what) + " (edges from points " + std::to_string(i) + " and " + std::to_string(j) + ")";
}

// Vertex v lies inside edge a-b: a crossing unless both of v's edges leave it on the same side.
bool TouchCrosses(const RingSet& s, int a, int b, int v) {
  const Point& pa = s.points[a];
  const Point& pb = s.points[b];
  const int o1 = Predicates::Orient(pa, pb, s.points[s.ringPrev[v]]);
  const int o2 = Predicates::Orient(pa, pb, s.points[s.ringNext[v]]);
  // A zero means one of v's edges runs along a-b; that is not counted here, because TestPair
  // reports it as an overlap or a fold when it gets that pair.
  return o1 * o2 < 0;
}

std::string TestPair(const RingSet& s, int e1, int e2) {
  const int a = e1, b = s.ringNext[e1], c = e2, d = s.ringNext[e2];
  const Point& pa = s.points[a];
  const Point& pb = s.points[b];
  const Point& pc = s.points[c];
  const Point& pd = s.points[d];
  if (b == c || d == a) {
    // Neighbouring edges overlap only when they fold back on each other.
    const int shared = (b == c) ? b : a;
    const Point& ps = s.points[shared];
    const Point& p1 = (b == c) ? pa : pb;
    const Point& p2 = (b == c) ? pd : pc;
    // Collinear is not enough, since a ring may run straight on. The dot product tells the cases
    // apart: from (0,0) to (2,0), going back to (1,0) gives 2, a fold, while going on to (3,0)
    // gives -2.
    if (Predicates::Orient(p1, ps, p2) == 0 &&
        (p1.x - ps.x) * (p2.x - ps.x) + (p1.y - ps.y) * (p2.y - ps.y) > 0)
      return Describe("ring folds back on itself", e1, e2);
    return {};
  }
  const int o1 = Predicates::Orient(pa, pb, pc);
  const int o2 = Predicates::Orient(pa, pb, pd);
  const int o3 = Predicates::Orient(pc, pd, pa);
  const int o4 = Predicates::Orient(pc, pd, pb);
  if (o1 * o2 < 0 && o3 * o4 < 0) return Describe("ring edges cross", e1, e2);
  // All four points are on one line. Both segments are tested against the other's ends because one
  // may contain the other; segments that only meet end to end pass.
  if (o1 == 0 && o2 == 0) {
    if (InsideCollinear(pa, pb, pc) || InsideCollinear(pa, pb, pd) || InsideCollinear(pc, pd, pa) ||
        InsideCollinear(pc, pd, pb))
      return Describe("ring edges overlap", e1, e2);
    return {};
  }
  // One end on the other edge's line matters only if it falls within that edge. For edge
  // (0,0)-(4,0) and vertex (2,0), neighbours (1,1) and (3,1) make an allowed touch, but (1,1) and
  // (3,-1) a crossing.
  if (o1 == 0 && InsideCollinear(pa, pb, pc) && TouchCrosses(s, a, b, c))
    return Describe("ring passes through an edge", e1, e2);
  if (o2 == 0 && InsideCollinear(pa, pb, pd) && TouchCrosses(s, a, b, d))
    return Describe("ring passes through an edge", e1, e2);
  if (o3 == 0 && InsideCollinear(pc, pd, pa) && TouchCrosses(s, c, d, a))
    return Describe("ring passes through an edge", e1, e2);
  if (o4 == 0 && InsideCollinear(pc, pd, pb) && TouchCrosses(s, c, d, b))
    return Describe("ring passes through an edge", e1, e2);
  return {};
}

// A point of ring r that is not on ring `other`, or the midpoint of one of its edges; false when none.
bool SamplePoint(const RingSet& s, int r, int other, Point& out) {
  const RingSet::Ring& ring = s.rings[r];
  for (int k = 0, i = ring.first; k < ring.count; ++k, i = s.ringNext[i]) {
    const Point& p = s.points[i];
    if (InputCheck::Locate(s, other, p) >= 0) {
      out = p;
      return true;
    }
  }
  // Every vertex may touch the other ring, as with a diamond whose corners lie on the sides of a
  // square, so edge midpoints are tried next.
  for (int k = 0, i = ring.first; k < ring.count; ++k, i = s.ringNext[i]) {
    const Point& p = s.points[i];
    const Point& q = s.points[s.ringNext[i]];
    const Point m{0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
    if (InputCheck::Locate(s, other, m) >= 0) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string InputCheck::FindCrossing(const RingSet& s) {
  std::vector<EdgeBox> edges;
  edges.reserve(s.freeStart);
  for (const RingSet::Ring& r : s.rings) {
    for (int k = 0, a = r.first; k < r.count; ++k, a = s.ringNext[a]) {
      const Point& p = s.points[a];
      const Point& q = s.points[s.ringNext[a]];
      edges.push_back({std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y), a});
    }
  }
  // With edges in order of their left end, the inner loop can stop at the first one starting right
  // of e.maxX. For x spans 0..4, 3..5 and 6..7, the first edge meets only the second.
  std::sort(edges.begin(), edges.end(), [](const EdgeBox& l, const EdgeBox& r) { return l.minX < r.minX; });
  const size_t n = edges.size();
  for (size_t i = 0; i < n; ++i) {
    const EdgeBox& e = edges[i];
    for (size_t j = i + 1; j < n && edges[j].minX <= e.maxX; ++j) {
      const EdgeBox& f = edges[j];
      // Strict comparisons let boxes that only touch through, so flat edges and vertices resting
      // on an edge still reach TestPair.
      if (f.minY > e.maxY || f.maxY < e.minY) continue;
      std::string err = TestPair(s, e.a, f.a);
      if (!err.empty()) return err;
    }
  }
  return {};
}

int InputCheck::Locate(const RingSet& s, int r, const Point& p) {
  const RingSet::Ring& ring = s.rings[r];
  bool inside = false;
  for (int k = 0, i = ring.first; k < ring.count; ++k, i = s.ringNext[i]) {
    const Point& a = s.points[i];
    const Point& b = s.points[s.ringNext[i]];
    // An end at p's height counts as below, so a ring passing up through a vertex there toggles
    // once, while a peak or dip toggles twice or not at all.
    if ((a.y > p.y) != (b.y > p.y)) {
      const int o = Predicates::Orient(a, b, p);
      if (o == 0) return -1;
      if ((o > 0) == (b.y > a.y)) inside = !inside;
    } else if (a.y == p.y && b.y == p.y) {
      // A flat edge at p's height never straddles it, so the boundary test is on the x range
      // alone.
      if ((p.x >= std::min(a.x, b.x)) && (p.x <= std::max(a.x, b.x))) return -1;
    } else if ((a.y == p.y && a.x == p.x) || (b.y == p.y && b.x == p.x)) {
      // An edge whose upper end is p does not straddle p's height either, so without this case a
      // topmost vertex would not be found on the boundary.
      return -1;
    }
  }
  // Parity does not depend on the ring's winding, so outline and holes need no particular
  // direction.
  return inside ? 1 : 0;
}

std::string InputCheck::CheckPlacement(const RingSet& s) {
  const int holes = static_cast<int>(s.rings.size()) - 1;
  // Bounding boxes keep the hole-in-hole test cheap for many small holes.
  std::vector<double> box(4 * s.rings.size());
  for (size_t r = 0; r < s.rings.size(); ++r) {
    double* b = &box[4 * r];
    // Four numbers per ring: min x, min y, max x, max y. They start from the first point, so each
    // ring must have one.
    b[0] = b[2] = s.points[s.rings[r].first].x;
    b[1] = b[3] = s.points[s.rings[r].first].y;
    for (int k = 1, i = s.ringNext[s.rings[r].first]; k < s.rings[r].count; ++k, i = s.ringNext[i]) {
      const Point& p = s.points[i];
      b[0] = std::min(b[0], p.x), b[2] = std::max(b[2], p.x);
      b[1] = std::min(b[1], p.y), b[3] = std::max(b[3], p.y);
    }
  }
  auto inBox = [&](int r, const Point& p) {
    const double* b = &box[4 * r];
    return p.x >= b[0] && p.x <= b[2] && p.y >= b[1] && p.y <= b[3];
  };
  for (int h = 1; h <= holes; ++h) {
    Point p;
    // A hole with no sample point off the outline is refused too. One sample can stand for the
    // whole hole only because the rings are taken not to cross.
    if (!SamplePoint(s, h, 0, p) || Locate(s, 0, p) != 1)
      return "hole " + std::to_string(h - 1) + " is not inside the outline";
    for (int g = 1; g <= holes; ++g) {
      // If one point of h is outside g's box, h cannot lie inside g. The reverse nesting is tested
      // when g takes the outer loop's turn.
      if (g == h || !inBox(g, s.points[s.rings[h].first])) continue;
      Point q;
      if (!SamplePoint(s, h, g, q)) return "holes " + std::to_string(h - 1) + " and " + std::to_string(g - 1) + " coincide";
      if (Locate(s, g, q) == 1)
        return "hole " + std::to_string(h - 1) + " lies inside hole " + std::to_string(g - 1);
    }
  }
  for (int i = s.freeStart; i < static_cast<int>(s.points.size()); ++i) {
    const Point& p = s.points[i];
    // Points on a boundary give -1, which fails both this test for 1 and the holes' test for 0.
    // Outside a hole's box the exact test is skipped.
    bool ok = Locate(s, 0, p) == 1;
    for (int h = 1; ok && h <= holes; ++h) ok = !inBox(h, p) || Locate(s, h, p) == 0;
    if (!ok) return "Steiner point " + std::to_string(i) + " is not strictly inside the polygon";
  }
  return {};
}

}  // namespace tri

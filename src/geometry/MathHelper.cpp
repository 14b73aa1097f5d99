// MathHelper: crossing and containment tests; they walk the point lists in place, so a test allocates
// nothing beyond the crossing points it returns.
#include "geometry/MathHelper.h"

#include <cmath>

namespace {
// Calls f(A, B) for each edge of a closed outline, closing edge first; stops when f returns true.
template <class F>
bool AnyClosedEdge(const PointList& poly, F&& f) {
    // A single point gives one zero-length edge, which CrossParam rejects; an empty list gives no
    // call and false.
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2f& a = *poly[i == 0 ? n - 1 : i - 1];
        const Vector2f& b = *poly[i];
        if (f(a.vector, b.vector)) return true;
    }
    return false;
}

// Same contract for an open stroke: no closing segment, and fewer than two points give no call.
template <class F>
bool AnyOpenSegment(const PointList& slice, F&& f) {
    for (size_t i = 1; i < slice.size(); ++i)
        if (f(slice[i - 1]->vector, slice[i]->vector)) return true;
    return false;
}
// Starts inverted, so the first point sets all four limits. The box of an empty list stays
// inverted, and OutsideBounds is then true for ordinary coordinates.
struct Box {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
};

Box BoundsOf(const PointList& pts) {
    Box b;
    for (const auto& p : pts) {
        const Vec2 v = p->vector;
        if (v.x < b.minX) b.minX = v.x;
        if (v.x > b.maxX) b.maxX = v.x;
        if (v.y < b.minY) b.minY = v.y;
        if (v.y > b.maxY) b.maxY = v.y;
    }
    return b;
}

// Strictly outside an outline's bounds: the quadrant count is then 0, so the point test is false anyway.
bool OutsideBounds(Vec2 p, const Box& b) {
    return p.x < b.minX || p.x > b.maxX || p.y < b.minY || p.y > b.maxY;
}

// Bounds apart by a clear gap: no edge of one can cross an edge of the other, whatever the rounding.
bool Apart(const Box& a, const Box& b) {
    // The gap grows with the coordinates of a, as float steps do: with a largest coordinate of 100
    // it is about 0.0101, so boxes 0.005 apart still go through the edge test.
    const float scale = std::fmax(std::fmax(std::fabs(a.minX), std::fabs(a.maxX)),
                                  std::fmax(std::fabs(a.minY), std::fabs(a.maxY)));
    const float gap = 1e-4f * (1.0f + scale);
    return a.maxX + gap < b.minX || b.maxX + gap < a.minX || a.maxY + gap < b.minY || b.maxY + gap < a.minY;
}

// Tests edge pairs until the first crossing; the inner true also ends the outer walk.
bool EdgesCross(const PointList& polyA, const PointList& polyB) {
    return AnyClosedEdge(polyA, [&](Vec2 a1, Vec2 b1) {
        return AnyClosedEdge(polyB, [&](Vec2 a2, Vec2 b2) { return MathHelper::Cross(a1, b1, a2, b2); });
    });
}

}  // namespace

Vector2fRef MathHelper::GetPointLineIntersectLine(const Pair2f& lineS, const Pair2f& lineE) {
    float t;
    if (!CrossParam(lineS.A->vector, lineS.B->vector, lineE.A->vector, lineE.B->vector, t)) return nullptr;
    return MakePoint(PointOn(lineS.A->vector, lineS.B->vector, t));
}

bool MathHelper::LineIntersectLine(const Pair2f& lineS, const Pair2f& lineE) {
    return Cross(lineS.A->vector, lineS.B->vector, lineE.A->vector, lineE.B->vector);
}

bool MathHelper::LineIntersectPoly(const Pair2f& line, const PointList& poly) {
    const Vec2 la = line.A->vector, lb = line.B->vector;
    return AnyClosedEdge(poly, [&](Vec2 a, Vec2 b) { return Cross(la, lb, a, b); });
}

bool MathHelper::SliceIntersectPoly(const PointList& slice, const PointList& poly) {
    return AnyOpenSegment(slice, [&](Vec2 sa, Vec2 sb) {
        return AnyClosedEdge(poly, [&](Vec2 a, Vec2 b) { return Cross(sa, sb, a, b); });
    });
}

// Compares edges only: an outline lying wholly inside the other gives false. PolyCollidePoly
// covers that case.
bool MathHelper::PolyIntersectPoly(const PointList& polyA, const PointList& polyB) {
    if (polyA.empty() || polyB.empty() || Apart(BoundsOf(polyA), BoundsOf(polyB))) return false;
    return EdgesCross(polyA, polyB);
}

// Points inside are not enough, since an edge between two of them can leave a concave polyIn;
// hence the edge test at the end. An empty poly counts as inside.
bool MathHelper::PolyInPoly(const PointList& polyIn, const PointList& poly) {
    const Box inBounds = BoundsOf(polyIn);
    for (const auto& p : poly)
        if (OutsideBounds(p->vector, inBounds) || !PointInPoly(p->vector, polyIn)) return false;
    return poly.empty() || !EdgesCross(polyIn, poly);
}

// Tries crossing edges first, then polyB inside polyA, then polyA inside polyB.
bool MathHelper::PolyCollidePoly(const PointList& polyA, const PointList& polyB) {
    if (PolyIntersectPoly(polyA, polyB)) return true;
    if (PolyInPoly(polyA, polyB)) return true;
    for (const auto& p : polyA)
        if (!PointInPoly(p->vector, polyB)) return false;
    return !PolyIntersectPoly(polyB, polyA);
}

bool MathHelper::SliceIntersectItself(const PointList& slice) {
    const size_t n = slice.size();
    if (n == 0) return false;
    // Segment i runs from slice[i-1] to slice[i], segment 0 being the closing one.
    auto start = [&](size_t i) -> const Vector2fRef& { return slice[i == 0 ? n - 1 : i - 1]; };
    for (size_t i = 0; i < n; ++i) {
        const Vector2fRef& a1 = start(i);
        const Vector2fRef& b1 = slice[i];
        for (size_t j = 0; j < n; ++j) {
            const Vector2fRef& a2 = start(j);
            const Vector2fRef& b2 = slice[j];
            // Compares point objects, not coordinates, which also skips a segment against itself.
            // Neighbours meet at their shared point and would otherwise count as crossing. With
            // three points all segments are neighbours, so the answer is false.
            if (a1 == a2 || b1 == b2 || a1 == b2 || b1 == a2) continue;
            if (Cross(a1->vector, b1->vector, a2->vector, b2->vector)) return true;
        }
    }
    return false;
}

// Numbers the quadrants from lower left, counter-clockwise with y up: 1, 2, 3, 4. Equal
// coordinates go to the right or upper side, so vert equal to axis gives 3.
int MathHelper::GetQuad(Vec2 axis, Vec2 vert) {
    if (vert.x < axis.x) return vert.y < axis.y ? 1 : 4;
    return vert.y < axis.y ? 2 : 3;
}

bool MathHelper::PointInPoly(const Vector2f& point, const PointList& xy) {
    return PointInPoly(point.vector, xy);
}

bool MathHelper::PointInPoly(Vec2 point, const PointList& xy) {
    // Winding number with the exact side test: an edge counts when it spans the point's height
    // (lower end inclusive) and passes on the point's left going up or on its right going down.
    const size_t n = xy.size();
    if (n < 3) return false;
    // For the square (0,0), (2,0), (2,2), (0,2) and point (1,1), only the right edge counts, going
    // up with the point on its left, so winding is 1. For (3,1) no edge counts and it stays 0.
    int winding = 0;
    Vec2 a = xy[n - 1]->vector;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 b = xy[i]->vector;
        if (a.y <= point.y) {
            if (b.y > point.y && Side(a, b, point) > 0) ++winding;
        } else if (b.y <= point.y && Side(a, b, point) < 0) {
            --winding;
        }
        a = b;
    }
    // Non-zero accepts either winding direction. A point exactly on a left or right side of a box
    // is inside when the ring runs counter-clockwise and outside when it runs clockwise, because
    // Side takes it as left of the edge.
    return winding != 0;
}

PointList MathHelper::GetListLineIntersectPoly(const Pair2f& line, const PointList& poly) {
    PointList result;
    const Vec2 la = line.A->vector, lb = line.B->vector;
    AnyClosedEdge(poly, [&](Vec2 a, Vec2 b) {
        float t;
        if (CrossParam(la, lb, a, b, t)) result.push_back(MakePoint(PointOn(la, lb, t)));
        // False keeps the walk going, so all edges are visited. Segment ends are inclusive: a line
        // through a corner can meet both its edges and add two separate points at the same place.
        return false;
    });
    return result;
}

PointList MathHelper::GetListPolyIntersectSlice(const PointList& pointsList, const Pair2f& slice) {
    PointList result;
    const Vec2 sa = slice.A->vector, sb = slice.B->vector;
    AnyClosedEdge(pointsList, [&](Vec2 a, Vec2 b) {
        float t;
        // The edge goes first so that t runs along it and the new point is placed on the outline
        // rather than on the slice.
        if (CrossParam(a, b, sa, sb, t)) result.push_back(MakePoint(PointOn(a, b, t)));
        return false;
    });
    return result;
}

PointList MathHelper::GetListLineIntersectSlice(const Pair2f& pair, const PointList& slice) {
    PointList result;
    const Vec2 pa = pair.A->vector, pb = pair.B->vector;
    AnyOpenSegment(slice, [&](Vec2 a, Vec2 b) {
        float t;
        if (CrossParam(a, b, pa, pb, t)) result.push_back(MakePoint(PointOn(a, b, t)));
        return false;
    });
    return result;
}

// Counts without creating points. A stroke corner lying on the segment can count twice, once for
// each stroke segment that ends there.
size_t MathHelper::CountLineIntersectSlice(Vec2 pa, Vec2 pb, const PointList& slice) {
    size_t count = 0;
    AnyOpenSegment(slice, [&](Vec2 a, Vec2 b) {
        count += Cross(a, b, pa, pb) ? 1 : 0;
        return false;
    });
    return count;
}

Rect2f MathHelper::GetListBounds(const PointList& pointsList) {
    // Coordinates must stay within 1e10 either way; beyond that these start values would win over
    // the real limits.
    float minX = 1e10f, minY = 1e10f, maxX = -1e10f, maxY = -1e10f;
    for (const auto& p : pointsList) {
        const Vec2 v = p->vector;
        if (v.x < minX) minX = v.x;
        if (v.y < minY) minY = v.y;
        if (v.x > maxX) maxX = v.x;
        if (v.y > maxY) maxY = v.y;
    }
    // Position and size, not two corners: x from -2 to 3 gives x = -2 and width 5.
    return {minX, minY, std::fabs(minX - maxX), std::fabs(minY - maxY)};
}

Vector2fRef MathHelper::ReflectAngle(const Vector2f& v, float wallAngle) {
    // The wall's normal is its angle plus a quarter turn. Taking away twice the part of v along
    // the normal flips that part and keeps the rest: with wallAngle 0, (3, -2) becomes (3, 2), up
    // to rounding.
    const float nx = std::cos(wallAngle + 1.5707964f), ny = std::sin(wallAngle + 1.5707964f);
    const float dot = v.vector.x * nx + v.vector.y * ny;
    return MakePoint(v.vector.x - 2.0f * dot * nx, v.vector.y - 2.0f * dot * ny);
}

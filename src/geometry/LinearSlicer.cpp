// LinearSlicer: straight cuts: chords along the segment, then the outline/hole cases of each chord.
#include "geometry/LinearSlicer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/Log.h"
#include "geometry/MathHelper.h"
#include "geometry/SliceHelper.h"
#include "geometry/StrokeCut.h"
#include "geometry/VectorList2f.h"

namespace {

// Walks ring into p, switching to the other of p and q at each crossing with the chord; a crossing is one
// new point in both. Crossings are computed on the chord or on the ring edge. Answers their count.
int SplitRing(const PointList& ring, const Pair2f& chord, bool onChord, Polygon& p, Polygon& q) {
    Polygon* current = &p;
    int crossings = 0;
    const size_t n = ring.size();
    const Vec2 sa = chord.A->vector, sb = chord.B->vector;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = ring[i == 0 ? n - 1 : i - 1]->vector, b = ring[i]->vector;
        float t;
        if (onChord ? MathHelper::CrossParam(sa, sb, a, b, t) : MathHelper::CrossParam(a, b, sa, sb, t)) {
            Vector2fRef ip =
                MakePoint(onChord ? MathHelper::PointOn(sa, sb, t) : MathHelper::PointOn(a, b, t));
            p.AddPoint(ip);
            q.AddPoint(ip);
            current = current == &p ? &q : &p;
            ++crossings;
        }
        current->AddPoint(ring[i]);
    }
    return crossings;
}

}  // namespace

Pair2f LinearSlicer::ExtendChord(const Vector2f& a, const Vector2f& b, float precision) {
    Vector2fRef ea = CopyPoint(a), eb = CopyPoint(b);
    const float theta = Vector2f::Atan2(*ea, *eb);
    // Far from the origin a float step outgrows precision: push at least a few dozen steps, or the
    // end could round back into the material.
    const float magnitude = std::fmax(std::fmax(std::fabs(a.vector.x), std::fabs(a.vector.y)),
                                      std::fmax(std::fabs(b.vector.x), std::fabs(b.vector.y)));
    precision = std::fmax(precision, 32 * FLT_EPSILON * magnitude);
    ea->Push(theta, precision);
    eb->Push(theta, -precision);
    return Pair2f(std::move(ea), std::move(eb));
}

Slice2D LinearSlicer::Slice(const PolygonRef& polygon, const Pair2f& slice, const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    StrokeCut::Measures measures;
    measures.area = NormalizeForCut(*polygon, measures.bounds);
    if (measures.bounds.width < options.minSize && measures.bounds.height < options.minSize) return result;
    if (StrokeCut::Cut(polygon, measures, PointList{slice.A, slice.B}, StrokeCut::SameHole::Cut, result,
                       true) != StrokeCut::Outcome::Cut)
        return Slice2D::Create();
    if (polygon->holesList.empty() && result.polygons.size() == 2 && result.collisions.size() == 2)
        KeepPlainSplit(*polygon, slice, options, result);
    return result;
}

void LinearSlicer::KeepPlainSplit(Polygon& polygon, const Pair2f& slice, const SliceOptions& options,
                                  Slice2D& result) {
    // The walk of the plain split: crossings on the line, the chord pushed out at both ends, the outline
    // split along it from its first point. Stored replays of the levels were recorded with its exact
    // points and piece order.
    PointList crossings =
        VectorList2f::GetListSortedToPoint(polygon.GetListSliceIntersectPoly(slice), *slice.A);
    if (crossings.size() != 2) return;
    const Pair2f cut = ExtendChord(*crossings[0], *crossings[1], options.precision);
    auto p = Polygon::Make(), q = Polygon::Make();
    if (SplitRing(polygon.Points(), cut, false, *p, *q) != 2) return;
    const double total = MaterialArea(polygon);
    const double pa = MaterialArea(*p), qa = MaterialArea(*q);
    const double a0 = MaterialArea(*result.polygons[0]), a1 = MaterialArea(*result.polygons[1]);
    const double tol = 1e-6 * total;
    const bool agree = (std::fabs(pa - a0) <= tol && std::fabs(qa - a1) <= tol) ||
                       (std::fabs(pa - a1) <= tol && std::fabs(qa - a0) <= tol);
    PointList pp = p->Points(), qq = q->Points();
    DropDegeneratePoints(pp);
    DropDegeneratePoints(qq);
    // Only where it agrees with the cut just made and carries no degenerate points.
    if (!agree || pp.size() != p->Points().size() || qq.size() != q->Points().size()) return;
    result.polygons = {p, q};
    result.collisions = {crossings[0], crossings[1]};
}

Slice2D LinearSlicer::SingleSlice(const PolygonRef& polygon, const Pair2f& slice) {
    if (polygon->PointInPoly(*slice.A) || polygon->PointInPoly(*slice.B)) {
        Log::Error("Cleavix: Incorrect Split 1: When it Happens");
        return Slice2D::Create();
    }
    PolygonRef holeA = polygon->PointInHole(*slice.A);
    PolygonRef holeB = polygon->PointInHole(*slice.B);
    int n = (holeA ? 1 : 0) + (holeB ? 1 : 0);
    if (holeA && holeA == holeB) n = 1;
    if (n == 0) return SliceWithoutHoles(polygon, slice);
    if (n == 1) return SliceWithOneHole(polygon, slice, holeA, holeB);
    return SliceWithTwoHoles(polygon, slice, holeA, holeB);
}

Slice2D LinearSlicer::SliceWithoutHoles(const PolygonRef& polygon, const Pair2f& slice) {
    Slice2D result = Slice2D::Create();
    if (!polygon->LineIntersectHoles(slice).empty()) {
        Log::Error("Cleavix: Slice Intersect Holes (Point Slicer?)");
        return result;
    }
    auto p = Polygon::Make(), q = Polygon::Make();
    if (SplitRing(polygon->Points(), slice, false, *p, *q) != 2) return result;
    if (p->Points().size() > 2) result.AddPolygon(p);
    if (q->Points().size() > 2) result.AddPolygon(q);
    AssignHoles(result.polygons, polygon->holesList);
    return result;
}

Slice2D LinearSlicer::SliceWithOneHole(const PolygonRef& polygon, const Pair2f& slice,
                                       const PolygonRef& holeA, const PolygonRef& holeB) {
    if (holeA == holeB) return CutOffInHole(polygon, slice, holeA);
    if (polygon->PointInPoly(*slice.A) && polygon->PointInPoly(*slice.B)) return Slice2D::Create();
    const PolygonRef& hole = holeA ? holeA : holeB;
    if (!hole) return Slice2D::Create();
    return OpenHole(polygon, slice, hole);
}

Slice2D LinearSlicer::CutOffInHole(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& hole) {
    // Both ends in one hole: the chord cuts off the material between two stretches of that hole.
    Slice2D result = Slice2D::Create();
    auto piece = Polygon::Make(polygon->pointsList);
    auto p = Polygon::Make(), q = Polygon::Make();
    SplitRing(hole->Points(), slice, true, *p, *q);
    if (p->Points().size() < 3 || q->Points().size() < 3) return result;
    for (const PolygonRef& other : polygon->holesList)
        if (other != hole) piece->AddHole(other);
    // The smaller side is the cut-off material, the larger one the grown hole.
    const bool pSmaller = p->GetArea() <= q->GetArea();
    result.AddPolygon(pSmaller ? p : q);
    piece->AddHole(pSmaller ? q : p);
    result.AddPolygon(piece);
    return result;
}

Slice2D LinearSlicer::OpenHole(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& hole) {
    Slice2D result = Slice2D::Create();
    std::reverse(hole->Points().begin(), hole->Points().end());
    PointList outer = VectorList2f::GetListStartingIntersectLine(polygon->Points(), slice);
    PointList inner = VectorList2f::GetListStartingIntersectLine(hole->Points(), slice);
    // A crossing lost to the parallel threshold would leave a piece without outline or without the hole.
    if (outer.empty() || inner.empty()) return result;
    auto piece = Polygon::Make(std::move(outer));
    piece->AddPoints(inner);
    for (const PolygonRef& other : polygon->holesList)
        if (other != hole) piece->AddHole(other);
    result.AddPolygon(piece);
    return result;
}

Slice2D LinearSlicer::SliceWithTwoHoles(const PolygonRef& polygon, const Pair2f& slice,
                                        const PolygonRef& holeA, const PolygonRef& holeB) {
    Slice2D result = Slice2D::Create();
    if (holeA == holeB) {
        Log::Error("Cleavix: Incorrect Split 2: Cannot Split Into Same Hole");
        return result;
    }
    if (!holeA || !holeB) return result;
    PointList walkA = VectorList2f::GetListStartingIntersectLine(holeA->Points(), slice);
    PointList walkB = VectorList2f::GetListStartingIntersectLine(holeB->Points(), slice);
    if (walkA.empty() || walkB.empty()) return result;
    auto merged = Polygon::Make(std::move(walkA));
    merged->AddPoints(walkB);
    result.AddPolygon(JoinHoles(polygon, holeA, holeB, merged));
    return result;
}

// LinearSlicer: straight cuts: chords along the segment, then the outline/hole cases of each chord.
#include "geometry/LinearSlicer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/Log.h"
#include "geometry/MathHelper.h"
#include "geometry/SliceHelper.h"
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
    if (TooSmallToCut(*polygon, options)) return result;
    polygon->Normalize();
    PointList crossings =
        VectorList2f::GetListSortedToPoint(polygon->GetListSliceIntersectPoly(slice), *slice.A);
    if (crossings.size() < 2) return result;

    std::vector<Pair2f> chords;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        const Vec2 mid = (crossings[i]->vector + crossings[i + 1]->vector) * 0.5f;
        if (polygon->PointInPoly(mid)) chords.emplace_back(crossings[i], crossings[i + 1]);
    }

    const double area = chords.empty() ? 0 : MaterialArea(*polygon);
    result.AddPolygon(polygon);
    for (const Pair2f& chord : chords) {
        result.AddCollision(chord.A);
        result.AddCollision(chord.B);
        const Pair2f cut = ExtendChord(*chord.A, *chord.B, options.precision);
        result.SplitPieces([&](const PolygonRef& p) { return SingleSlice(p, cut); });
    }
    result.RemovePolygon(polygon);
    if (!result.polygons.empty() && !AreasAddUp(area, result.polygons)) {
        Log::Error("Cleavix: ERROR Split: pieces do not add up to the polygon");
        return Slice2D::Create();
    }
    return result;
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

// LinearSlicerExtended: point cuts and explosions on top of LinearSlicer.
#include "geometry/LinearSlicerExtended.h"

#include "geometry/LinearSlicer.h"
#include "geometry/VectorList2f.h"

namespace {
// Far enough to run across any polygon in both directions.
constexpr float kReach = 5000000000.0f;
// Ends Explode even when random cuts keep missing and the wanted count is never reached.
constexpr int kExplodePasses = 21;
constexpr float kFullTurn = 6.2831855f;
}  // namespace

// Casts one ray each way from point, takes the nearest crossing on each side and cuts along the
// chord between them, so crossings farther out are not part of the cut. The polygon is normalized
// in place even when the result is empty.
Slice2D LinearSlicerExtended::SliceFromPoint(const PolygonRef& polygon, const Vector2f& point, float rotation,
                                             const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    polygon->Normalize();
    Vector2fRef a = CopyPoint(point), b = CopyPoint(point);
    a->Push(rotation, kReach);
    b->Push(rotation, -kReach);
    if (!polygon->PointInPoly(point)) return result;

    // Each ray starts at the point itself, so listA and listB hold crossings of one side each and
    // the nearest of each can be picked separately.
    Vector2fRef from = std::make_shared<Vector2f>(point);
    const PointList listA = polygon->GetListSliceIntersectPoly(Pair2f(from, a));
    const PointList listB = polygon->GetListSliceIntersectPoly(Pair2f(from, b));
    if (listA.empty() || listB.empty()) return result;
    const Vector2fRef nearA = VectorList2f::GetListSortedToPoint(listA, point).front();
    const Vector2fRef nearB = VectorList2f::GetListSortedToPoint(listB, point).front();

    result.AddPolygon(polygon);
    const Pair2f chord = LinearSlicer::ExtendChord(*nearA, *nearB, options.precision);
    // A copy, because the loop adds to and removes from result.polygons.
    const PolygonList snapshot = result.polygons;
    for (const PolygonRef& p : snapshot) {
        Slice2D r = LinearSlicer::Slice(p, chord, options);
        if (r.polygons.empty()) continue;
        result.polygons.insert(result.polygons.end(), r.polygons.begin(), r.polygons.end());
        result.RemovePolygon(p);
    }
    // A polygon the chord did not cut is still listed here; taking it out gives the empty result
    // that Explode reads as not cut.
    result.RemovePolygon(polygon);
    return result;
}

// Cuts each piece once per pass and keeps those that were missed for the next. The count is
// checked only between passes: with 15 wanted, 14 pieces go through another pass and may become
// 28. If nothing was cut, the result holds the polygon itself and is not empty.
Slice2D LinearSlicerExtended::Explode(const PolygonRef& polygon, Random& random, int explosionPieces,
                                      const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    const Rect2f bounds = polygon->GetBounds();
    result.AddPolygon(polygon);
    for (int pass = 0; pass < kExplodePasses; ++pass) {
        if (static_cast<int>(result.polygons.size()) >= explosionPieces) break;
        const PolygonList snapshot = result.polygons;
        for (const PolygonRef& p : snapshot) {
            // Separate statements fix the order of the three draws; as call arguments their order
            // would be unspecified, and the same random sequence could give other pieces.
            const float x = bounds.x + random.Range(0.0f, bounds.width);
            const float y = bounds.y + random.Range(0.0f, bounds.height);
            const float angle = random.Range(0.0f, kFullTurn);
            Slice2D r = SliceFromPoint(p, Vector2f(x, y), angle, options);
            if (r.polygons.empty()) continue;
            result.polygons.insert(result.polygons.end(), r.polygons.begin(), r.polygons.end());
            result.RemovePolygon(p);
        }
    }
    return result;
}

// The point only decides whether to explode; the cuts do not have to pass through it.
Slice2D LinearSlicerExtended::PointExplode(const PolygonRef& polygon, const Vector2f& point, Random& random,
                                           int explosionPieces, const SliceOptions& options) {
    if (!polygon->PointInPoly(point)) return Slice2D::Create();
    return Explode(polygon, random, explosionPieces, options);
}

// ComplexSlicerExtended: shape cuts run as closed free-hand strokes.
#include "geometry/ComplexSlicerExtended.h"

#include "base/Log.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/MathHelper.h"
#include "geometry/VectorList2f.h"

PolygonRef ComplexSlicerExtended::CreateSlice(const PointListRef& slice) {
    // The null test must come first, since the other two read through slice. Three points are the
    // fewest that can enclose an area.
    if (!slice || slice->size() < 3 || MathHelper::SliceIntersectItself(*slice)) return nullptr;
    return Polygon::Make(slice);
}

Slice2D ComplexSlicerExtended::Slice(const PolygonRef& polygon, const PolygonRef& polygonSlice,
                                     const SliceOptions& options) {
    SliceOptions shapeOptions = options;
    // Set on a copy: the caller's options keep their own type, and the other settings pass
    // through.
    shapeOptions.complexSliceType = SliceType::SliceHole;
    Slice2D result = Slice2D::Create();
    polygonSlice->Normalize();
    polygon->Normalize();

    if (polygonSlice->PolyInPoly(*polygon)) {
        result.AddPolygon(polygon);
        return result;
    }
    // The shape lies wholly inside, so no stroke is cut: the caller's own polygon gains the hole
    // in place.
    if (polygon->PolyInPoly(*polygonSlice)) {
        polygon->AddHole(polygonSlice);
        result.AddPolygon(polygon);
        return result;
    }

    Vector2fRef start;
    // The stroke's ends must lie outside the material. If no shape point does, start stays null
    // and the result is empty.
    for (const Vector2fRef& p : polygonSlice->Points())
        if (!polygon->PointInPoly(*p)) {
            start = p;
            break;
        }
    if (!start) {
        Log::Error("Cleavix: Starting Point Error In PolygonSlice");
        return result;
    }
    // The closed stroke: the shape from its first outside point round to that same point.
    PointList stroke = VectorList2f::GetListStartingPoint(polygonSlice->Points(), start);
    stroke.push_back(start);
    // A stroke that misses the outline gives an empty result, not the uncut polygon.
    if (!polygon->SliceIntersectPoly(stroke)) return result;

    result = ComplexSlicer::Slice(polygon, stroke, shapeOptions);
    if (result.polygons.empty()) Log::Error("Cleavix: Returns Empty Polygon Slice");
    return result;
}

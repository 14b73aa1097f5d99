// ComplexSlicerExtended: strokes as polygons, and cuts along a shape's outline (a circle, a pentagon).
#pragma once
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceOptions.h"

class ComplexSlicerExtended {
public:
    // The stroke as a polygon adopting its list; nullptr under 3 points or when it crosses itself (as
    // closed).
    static PolygonRef CreateSlice(const PointListRef& slice);
    // Cut along polygonSlice's outline, always with SliceHole (options' own type is not used).
    static Slice2D Slice(const PolygonRef& polygon, const PolygonRef& polygonSlice,
                         const SliceOptions& options = {});
};

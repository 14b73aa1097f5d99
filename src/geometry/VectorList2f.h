// VectorList2f: point-list reorderings and the outline walks that start at a crossing.
#pragma once
#include "geometry/Pair2f.h"
#include "geometry/Vector2f.h"

class VectorList2f {
public:
    // The points by increasing distance to point; equal distances keep list order.
    static PointList GetListSortedToPoint(const PointList& list, const Vector2f& point);
    // The list rotated to start at point (by identity); empty when point is not in it.
    static PointList GetListStartingPoint(const PointList& list, const Vector2fRef& point);
    // The closed outline from its first crossing with line all the way round to a fresh copy of that
    // crossing, crossings included in outline order. Empty when nothing crosses.
    static PointList GetListStartingIntersectLine(const PointList& list, const Pair2f& line);
    // The same walk, crossings taken with the stroke (the earliest stroke segment's crossing per edge).
    static PointList GetListStartingIntersectSlice(const PointList& list, const PointList& slice);
};

// ComplexSlicer: cuts a polygon along a free-hand stroke (an open polyline), and punches holes where the
// stroke closes a loop inside the material. Strokes crossing one stroke segment or one ring edge three or
// more times are refused (empty result).
#pragma once
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceOptions.h"

class ComplexSlicer {
public:
    static Slice2D Slice(const PolygonRef& polygon, const PointList& slice, const SliceOptions& options = {});
    // One stroke portion whose ends lie outside the material.
    static Slice2D SingleSlice(const PolygonRef& polygon, const PointList& slice,
                               const SliceOptions& options = {});
    // collisionSlice: the portion's points inside the material, in stroke order.
    static Slice2D SliceWithoutHoles(const PolygonRef& polygon, const PointList& slice,
                                     PointList& collisionSlice);
    static Slice2D SliceWithOneHole(const PolygonRef& polygon, PointList slice, PointList& collisionSlice,
                                    const SliceOptions& options = {});
    static Slice2D SliceWithTwoHoles(const PolygonRef& polygon, const PointList& slice,
                                     PointList& collisionSlice);
    // The loop the stroke closes on itself, made a hole (and with FillSlicedHole also a piece).
    static Slice2D SlicePolygonInside(const PolygonRef& polygon, const PointList& slice,
                                      const SliceOptions& options = {});
};

// ComplexSlicer: cuts a polygon along a free-hand stroke (an open polyline), and punches holes where the
// stroke closes a loop inside the material. Strokes crossing one stroke segment or one ring edge three or
// more times are refused (empty result).
#pragma once
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceType.h"

class ComplexSlicer {
public:
    // Each stroke portion's end points are moved out by this so they lie just outside the material.
    static inline float precision = 0.0001f;
    // How loops and bites from holes are treated; the sliceable object sets it before each stroke.
    static inline SliceType complexSliceType = SliceType::Regular;

    static Slice2D Slice(const PolygonRef& polygon, const PointList& slice);
    // One stroke portion whose ends lie outside the material.
    static Slice2D SingleSlice(const PolygonRef& polygon, const PointList& slice);
    // collisionSlice: the portion's points inside the material, in stroke order.
    static Slice2D SliceWithoutHoles(const PolygonRef& polygon, const PointList& slice,
                                     PointList& collisionSlice);
    static Slice2D SliceWithOneHole(const PolygonRef& polygon, PointList slice, PointList& collisionSlice);
    static Slice2D SliceWithTwoHoles(const PolygonRef& polygon, const PointList& slice,
                                     PointList& collisionSlice);
    // The loop the stroke closes on itself, made a hole (and with FillSlicedHole also a piece).
    static Slice2D SlicePolygonInside(const PolygonRef& polygon, const PointList& slice);
};

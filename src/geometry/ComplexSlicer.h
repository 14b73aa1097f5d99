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
    // The steps of SliceWithOneHole. OpenHole: one stroke end in hole, the other outside the material; the
    // piece runs round the outline and the hole through a slit along the stroke.
    static Slice2D OpenHole(const PolygonRef& polygon, const PointList& slice, PointList& collisionSlice,
                            const PolygonRef& hole, bool strokeStartsInHole);
    // Both stroke ends in hole: the material between two stretches of it is bitten off (a piece only with
    // FillSlicedHole) and the hole grows by the bite.
    static Slice2D BiteFromHole(const PolygonRef& polygon, PointList slice, const PolygonRef& hole,
                                const SliceOptions& options);
    // Closes stroke and copy (the same stroke) into the two loops a bite from ring makes, each with the
    // stretch of ring on its side.
    static void CloseBiteLoops(const PointList& ring, PointList& stroke, PointList& copy);
    static Slice2D SliceWithTwoHoles(const PolygonRef& polygon, const PointList& slice,
                                     PointList& collisionSlice);
    // The loop the stroke closes on itself, made a hole (and with FillSlicedHole also a piece).
    static Slice2D SlicePolygonInside(const PolygonRef& polygon, const PointList& slice,
                                      const SliceOptions& options = {});
};

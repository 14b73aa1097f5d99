// LinearSlicer: cuts a polygon with a straight segment. The polygon is normalized in place and pieces share
// point objects with it (crossing points are one object in both neighbouring pieces).
#pragma once
#include "geometry/Pair2f.h"
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceOptions.h"

class LinearSlicer {
public:
    // The full cut along slice (A = stroke start). Empty result: the polygon stays whole.
    static Slice2D Slice(const PolygonRef& polygon, const Pair2f& slice, const SliceOptions& options = {});
    // One chord whose ends lie outside the material.
    static Slice2D SingleSlice(const PolygonRef& polygon, const Pair2f& slice);
    static Slice2D SliceWithoutHoles(const PolygonRef& polygon, const Pair2f& slice);
    static Slice2D SliceWithOneHole(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& holeA,
                                    const PolygonRef& holeB);
    // The steps of SliceWithOneHole. CutOffInHole: both chord ends in hole; the material between two
    // stretches of it becomes a piece and the hole grows by it. OpenHole: one end in hole, the other outside
    // the material; the piece runs round outline and hole through a slit along the chord.
    static Slice2D CutOffInHole(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& hole);
    static Slice2D OpenHole(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& hole);
    static Slice2D SliceWithTwoHoles(const PolygonRef& polygon, const Pair2f& slice, const PolygonRef& holeA,
                                     const PolygonRef& holeB);

    // A plain split (no holes, one chord) made again by walking the outline from its first point, as
    // replays recorded before expect, where that walk agrees with result; result then takes it.
    static void KeepPlainSplit(Polygon& polygon, const Pair2f& slice, const SliceOptions& options,
                               Slice2D& result);

    // Copies of the chord ends, each pushed by precision (or a few float steps of their coordinates, if
    // more) away from the other.
    static Pair2f ExtendChord(const Vector2f& a, const Vector2f& b, float precision);
};

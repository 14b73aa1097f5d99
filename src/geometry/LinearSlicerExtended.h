// LinearSlicerExtended: a straight cut through a point at an angle, and explosions by random such cuts.
#pragma once
#include "base/Random.h"
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceOptions.h"

class LinearSlicerExtended {
public:
    // A cut through point at rotation (radians) across the whole polygon; empty when point is outside.
    static Slice2D SliceFromPoint(const PolygonRef& polygon, const Vector2f& point, float rotation,
                                  const SliceOptions& options = {});
    // Random cuts, at most 21 passes, until explosionPieces pieces exist (a pass may overshoot).
    static Slice2D Explode(const PolygonRef& polygon, Random& random, int explosionPieces = 15,
                           const SliceOptions& options = {});
    // Explode when point is inside the polygon, otherwise an empty result.
    static Slice2D PointExplode(const PolygonRef& polygon, const Vector2f& point, Random& random,
                                int explosionPieces = 15, const SliceOptions& options = {});
};

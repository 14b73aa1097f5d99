// SliceHelper: steps shared by the straight and free-hand slicers.
#pragma once
#include <span>

#include "geometry/Polygon.h"
#include "geometry/SliceOptions.h"

// Gives each piece, in order, every hole of holes that lies inside it (Polygon::PolyInPoly).
void AssignHoles(const PolygonList& pieces, const PolygonList& holes);

// The outline of polygon with its holes, except that holeA and holeB are replaced by merged
// (the cut that ran from one hole to the other joined them into one).
PolygonRef JoinHoles(const PolygonRef& polygon, const PolygonRef& holeA, const PolygonRef& holeB,
                     const PolygonRef& merged);

// Whether polygon is below options.minSize on both sides, and so is not cut.
bool TooSmallToCut(const Polygon& polygon, const SliceOptions& options);

// Normalize (every ring clockwise), measuring on the way: answers the material area and sets bounds to
// the outline's, one walk per ring.
double NormalizeForCut(Polygon& polygon, Rect2f& bounds);

// Signed area of one ring (counter-clockwise positive), summed about its first point so that far-off
// coordinates keep their digits.
double SignedRingArea(const PointList& ring);

// Outline area less the holes' areas, in double precision (the float area of fine outlines drifts).
double MaterialArea(const Polygon& polygon);

// Gives each hole to the piece whose outline holds most of its probe points (ring points on no cut, a
// few so that one grazing a cut is outvoted), the smaller piece on a tie.
void AssignHolesByVote(const PolygonList& pieces, const PolygonList& holes,
                       const std::vector<std::vector<Vec2>>& probes);

// Drops points repeating their neighbour's coordinates and the tips of spikes that fold back exactly
// along themselves, until none is left.
void DropDegeneratePoints(PointList& ring);
// The same, looking only near the given positions, ascending (where new points went in; the rest is
// taken as clean).
void DropDegeneratePointsAt(PointList& ring, std::span<const size_t> positions);

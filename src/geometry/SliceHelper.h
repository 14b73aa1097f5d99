// SliceHelper: steps shared by the straight and free-hand slicers.
#pragma once
#include "geometry/Polygon.h"

// Gives each piece, in order, every hole of holes that lies inside it (Polygon::PolyInPoly).
void AssignHoles(const PolygonList& pieces, const PolygonList& holes);

// The outline of polygon with its holes, except that holeA and holeB are replaced by merged
// (the cut that ran from one hole to the other joined them into one).
PolygonRef JoinHoles(const PolygonRef& polygon, const PolygonRef& holeA, const PolygonRef& holeB,
                     const PolygonRef& merged);

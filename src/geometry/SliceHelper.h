// SliceHelper: steps shared by the straight and free-hand slicers.
#pragma once
#include "geometry/Polygon.h"

// Gives each piece, in order, every hole of holes that lies inside it (Polygon::PolyInPoly).
void AssignHoles(const PolygonList& pieces, const PolygonList& holes);

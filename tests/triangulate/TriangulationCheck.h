// Invariants of a constrained Delaunay triangulation of a polygon with holes, checked independently.
#pragma once

#include <string>

#include "PolygonFixture.h"
#include "triangulate/CdtSweep.h"

class TriangulationCheck {
public:
    // Empty when the triangles cover the polygon exactly (area to 1e-9 relative, every triangle
    // counter-clockwise and non-degenerate, no overlaps, boundary = ring edges or their collinear pieces),
    // every input point is used (points at one place by the first of them) and every unconstrained
    // inner edge passes the empty-circle test.
    static std::string Verify(const PolygonInput& in, const tri::Result& result);
    // Shoelace area of the outline minus the holes.
    static double ExpectedArea(const PolygonInput& in);
};

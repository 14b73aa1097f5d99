// Constrained Delaunay triangulation of a polygon with holes (the class keeps its first, sweep-line name).
// Indices in the result refer to the input points in input order: outline, holes in order, Steiner points.
#pragma once

#include <string>
#include <vector>

#include "base/Vec2.h"

namespace tri {

using Point = Vec2d;

// Indices into the input points, counter-clockwise.
struct Triangle {
    int a, b, c;
};

// ok is false with a readable error when the input is refused; triangles is then empty.
struct Result {
    bool ok = false;
    std::string error;
    std::vector<Triangle> triangles;
};

// Rings may have either winding. A point equal to the one before it in its ring (or a closing point
// equal to the first) is skipped. Other points at one place are one vertex, indexed by the first of
// them; rings may touch there. The skipped and merged indices appear in no triangle. A vertex lying
// on another ring's edge (touching it from one side) splits that edge.
// Refused with a message, never by throwing: rings of fewer than 3 distinct points, non-finite
// coordinates or ones above 1e50 in magnitude, crossing or overlapping ring edges (also at a shared
// point or through a vertex), holes outside the outline or inside another hole, Steiner points not
// strictly inside the polygon.
class CdtSweep {
public:
    explicit CdtSweep(std::vector<Point> outline);
    void AddHole(std::vector<Point> hole);
    // A free point inside the polygon; one outside it or on an edge is refused, one on a vertex is that
    // vertex.
    void AddSteinerPoint(Point p);
    Result Triangulate();

private:
    std::vector<std::vector<Point>> rings;  // rings[0] is the outline
    std::vector<Point> steiner;
};

}  // namespace tri

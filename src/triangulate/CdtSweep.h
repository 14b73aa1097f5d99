// Constrained Delaunay triangulation of a polygon with holes by sweep line.
// Indices in the result refer to the input points in input order: outline, holes in order, Steiner points.
#pragma once

#include <string>
#include <vector>

namespace tri {

struct Point {
  double x, y;
};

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
// equal to the first) is skipped and appears in no triangle. Refused with a message: rings of fewer
// than 3 distinct points, any other repeated point, non-finite coordinates or ones above 1e50 in
// magnitude, crossing or overlapping ring edges, a ring passing through another's vertex, holes
// outside the outline or inside another hole. A vertex touching another ring's edge from one side
// splits that edge. Never throws on bad input.
class CdtSweep {
 public:
  explicit CdtSweep(std::vector<Point> outline);
  void AddHole(std::vector<Point> hole);
  // A free point inside the polygon; one outside it or on an edge is refused.
  void AddSteinerPoint(Point p);
  Result Triangulate();

 private:
  std::vector<std::vector<Point>> rings;  // rings[0] is the outline
  std::vector<Point> steiner;
};

}  // namespace tri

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

// Rings may have either winding. Refused: rings of fewer than 3 points, repeated points, non-finite
// coordinates, crossing or self-crossing rings, holes outside the outline. Points lying on another ring's
// edge split that edge. Never throws on bad input.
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

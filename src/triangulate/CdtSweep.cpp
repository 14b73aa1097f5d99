// Public entry of the sweep-line constrained Delaunay triangulator.
#include "triangulate/CdtSweep.h"

#include <utility>

namespace tri {

CdtSweep::CdtSweep(std::vector<Point> outline) { rings.push_back(std::move(outline)); }

void CdtSweep::AddHole(std::vector<Point> hole) { rings.push_back(std::move(hole)); }

void CdtSweep::AddSteinerPoint(Point p) { steiner.push_back(p); }

Result CdtSweep::Triangulate() {
  Result r;
  r.error = "triangulation not implemented yet";
  return r;
}

}  // namespace tri

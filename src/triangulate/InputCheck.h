// Validity checks run before the sweep: crossing or overlapping ring edges, hole and free point placement.
#pragma once

#include <string>

#include "triangulate/RingSet.h"

namespace tri {

class InputCheck {
 public:
  // Empty when no two ring edges cross or overlap and no vertex passes through another edge.
  // A vertex lying on another edge with both its edges on one side of it (a touch) is allowed.
  static std::string FindCrossing(const RingSet& set);
  // Empty when every hole lies inside the outline and outside the other holes, and every free point
  // lies strictly inside the polygon. Assumes FindCrossing found nothing.
  static std::string CheckPlacement(const RingSet& set);
  // 1 inside ring r, 0 outside, -1 on its boundary.
  static int Locate(const RingSet& set, int r, const Point& p);
};

}  // namespace tri

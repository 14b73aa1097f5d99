// Slice2D: removal of a piece by identity.
#include "geometry/Slice2D.h"

#include <algorithm>

bool Slice2D::RemovePolygon(const PolygonRef& polygon) {
    auto it = std::find(polygons.begin(), polygons.end(), polygon);
    if (it == polygons.end()) return false;
    polygons.erase(it);
    return true;
}

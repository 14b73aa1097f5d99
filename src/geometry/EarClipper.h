// EarClipper: the last-resort triangulation of an outline with holes (holes bridged into the outline,
// then ears cut). It always answers n - 2 triangles per bridged ring, even for rings that cross themselves,
// so a piece never stays without a mesh.
#pragma once
#include <vector>

#include "base/Vec2.h"

class EarClipper {
public:
    // rings[0] is the outline, the rest holes, any winding. Answers indices into the rings' points numbered
    // in order (outline first, then each hole), three per triangle, counter-clockwise.
    static std::vector<int> Triangulate(const std::vector<std::vector<Vec2>>& rings);
};

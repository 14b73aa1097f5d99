// EarClipper: the last-resort triangulation of an outline with holes (holes bridged into the outline,
// then ears cut). It always answers n - 2 triangles per bridged ring, even for rings that cross themselves,
// so a shape never stays without triangles.
#pragma once
#include <vector>

#include "triangulate/CdtSweep.h"

namespace tri {

class EarClipper {
public:
    // rings[0] is the outline, the rest holes, any winding. Answers indices into the rings' points numbered
    // in order (outline first, then each hole), three per triangle, counter-clockwise.
    static std::vector<int> Triangulate(const std::vector<std::vector<Point>>& rings);

    // The steps, on indices into points. BridgeRings: the outline turned counter-clockwise with every hole
    // of three or more points (turned clockwise) spliced in through a bridge, rightmost hole first.
    static std::vector<int> BridgeRings(const std::vector<Point>& points,
                                        const std::vector<std::vector<int>>& rings);
    // Ears cut from one ring until three points are left; a ring under three points gives nothing.
    static std::vector<int> ClipRing(const std::vector<Point>& points, const std::vector<int>& ring);
};

}  // namespace tri

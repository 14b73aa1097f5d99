// The triangulator's short way for one small ring: ear clipping, then flips to constrained Delaunay.
#pragma once

#include <vector>

#include "triangulate/CdtSweep.h"
#include "triangulate/RingSet.h"

namespace tri {

// Rings up to this many points take the short way (its checks grow faster than n log n; it is
// still the quicker at twice this size). Its arrays live on the stack, kept small for the browser.
constexpr int kSmallRingMax = 128;

// Triangulates set when it is one ring (no holes, no free points) of at most kSmallRingMax points
// that is plainly simple: no two edges share a point besides neighbours their common end, and no
// edge folds back onto the one before it. Needs no frame and no point location, which cost most at
// this size. The result is the constrained Delaunay triangulation the general builder gives (the same
// triangles, up to the choice among cocircular points), counter-clockwise, in input indices.
// False, with out untouched, for any other input: the general builder then triangulates or refuses it.
bool TriangulateSmallRing(const RingSet& set, std::vector<Triangle>& out);

}  // namespace tri

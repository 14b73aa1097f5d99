// FallbackChain: the one way shapes are triangulated: the sweep, then the sweep on cleaned rings, then
// the ear clipper, so every outline of three or more usable points gets triangles.
#pragma once
#include <string>
#include <vector>

#include "triangulate/CdtSweep.h"

namespace tri {

struct ChainResult {
    enum class Step { Sweep, CleanedSweep, EarClipping, Nothing };
    // Indices into the input points numbered ring after ring (outline first), three per triangle,
    // counter-clockwise. Empty only when the outline has nothing left to cover once cleaned.
    std::vector<int> triangles;
    Step step = Step::Nothing;
    std::string sweepError;    // why the sweep refused, when it did
    std::string cleanedError;  // why it refused the cleaned rings, when it did
};

// Rings without non-finite points, repeated points (anywhere in the set), spikes or straight-on vertices;
// codes[r][i] is the input index of kept point i of ring r. Holes that fall below three points are
// dropped; an outline that does leaves the whole set empty.
struct CleanRings {
    std::vector<std::vector<Point>> rings;
    std::vector<std::vector<int>> codes;
};
CleanRings Clean(const std::vector<std::vector<Point>>& rings);

// rings[0] is the outline, the rest holes, any winding. Without trySweep the ear clipper alone runs (on
// the cleaned rings).
ChainResult Triangulate(const std::vector<std::vector<Point>>& rings, bool trySweep = true);

}  // namespace tri

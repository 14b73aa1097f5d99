// PolygonDecomposer: checks collider paths and splits them (filled even-odd) into convex parts.
// Triangulates with the constrained Delaunay sweep, falls back to ear clipping (holes bridged into
// their outline) when the sweep refuses, then merges triangles greedily into convex parts.
#pragma once
#include <string>
#include <vector>

#include "base/Vec2.h"

namespace engine {

class PolygonDecomposer {
public:
    struct Result {
        bool ok = false;
        std::string error;                     // why the paths were refused, empty when ok
        std::vector<std::vector<Vec2>> parts;  // convex, counter-clockwise, at most maxVertices each
    };

    enum class Method { Sweep, EarClipping };  // EarClipping skips the sweep (it is the fallback)

    // Empty paths are ignored. A path is refused for fewer than 3 points, non-finite or repeated
    // points, zero area or crossing edges (its own or another path's).
    static Result Decompose(const std::vector<std::vector<Vec2>>& paths, int maxVertices = 8,
                            Method method = Method::Sweep);

    // The check alone, for one path: empty when fine, otherwise the reason.
    static std::string CheckPath(const std::vector<Vec2>& path);
};

}  // namespace engine

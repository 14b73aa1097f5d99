// PolygonDecomposer: checks collider paths and splits them (filled even-odd) into convex parts.
// Triangulates through the shared chain (triangulate/FallbackChain), then merges triangles greedily into
// convex parts.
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
        // The filled region as triangles: indices into the paths' points numbered path after path, three
        // per triangle, counter-clockwise. Empty when refused.
        std::vector<int> triangles;
    };

    enum class Method { Sweep, EarClipping };  // EarClipping skips the sweep (it is the fallback)

    // Empty paths are ignored. A path is refused for fewer than 3 points, non-finite or repeated
    // points, zero area or crossing edges (its own or another path's).
    static Result Decompose(const std::vector<std::vector<Vec2>>& paths, int maxVertices = 8,
                            Method method = Method::Sweep);

    // Paths a cut may leave that the check refuses, mended: repeated and collinear points dropped, thin
    // spikes removed, a ring that touches itself at a repeated point split there in two (a slit into a
    // hole becomes the hole again), rings left without area dropped. Every point kept is an input point.
    static std::vector<std::vector<Vec2>> CleanPaths(const std::vector<std::vector<Vec2>>& paths);
    // Decompose; when refused, again on CleanPaths; when still refused, the convex hull of all points,
    // so that a piece never goes without collision. cleaned says which paths the result is for.
    struct CleanedResult {
        Result result;
        std::vector<std::vector<Vec2>> cleaned;  // empty when the paths were taken as they are
        bool ok() const { return result.ok; }
    };
    static CleanedResult DecomposeCleaned(const std::vector<std::vector<Vec2>>& paths, int maxVertices = 8);

    // The check alone, for one path: empty when fine, otherwise the reason.
    static std::string CheckPath(const std::vector<Vec2>& path);

    // The steps of Decompose.
    struct Ring {
        std::vector<Vec2d> points;
        int first = 0;  // index of its first point among all paths' points
    };
    // An even-odd solid ring and the rings that are its holes (indices into the rings).
    struct Group {
        size_t outline;
        std::vector<size_t> holes;
    };
    struct Triangles {
        std::vector<Vec2d> points;  // outline counter-clockwise, then its holes clockwise
        std::vector<int> source;    // each point's index among all paths' points
        std::vector<int> indices;   // into points, counter-clockwise, three per triangle
        bool convex = false;        // a convex outline without holes, fanned from point 0
    };
    // Every non-empty path as a ring, or the reason they are refused (rings are then incomplete).
    static std::string CheckPaths(const std::vector<std::vector<Vec2>>& paths, std::vector<Ring>& rings);
    static std::vector<Group> GroupEvenOdd(const std::vector<Ring>& rings);
    static Triangles TriangulateGroup(const std::vector<Ring>& rings, const Group& group, Method method);
    // A convex counter-clockwise outline cut into fans of at most maxVertices points.
    static std::vector<std::vector<Vec2>> ConvexFans(const std::vector<Vec2d>& outline, int maxVertices);
};

}  // namespace engine

// MeshData: a render mesh as plain data: vertices (x, y, z), triangle indices (three per triangle), UVs.
#pragma once
#include <cstddef>
#include <vector>

#include "base/Vec2.h"

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vec3f&) const = default;
};

struct MeshData {
    std::vector<Vec3f> vertices;
    std::vector<int> triangles;  // clockwise in (x, y) with y up, as the outline after Normalize
    std::vector<Vec2> uv;        // one per vertex
    Vec2 boundsMin;              // recalculated with the mesh; zero for an empty one
    Vec2 boundsMax;

    size_t TriangleCount() const { return triangles.size() / 3; }
    bool Empty() const { return triangles.empty(); }
};

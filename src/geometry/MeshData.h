// MeshData: a render mesh as plain data: vertices (x, y, z), triangle indices (three per triangle), UVs.
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/Vec2f.h"

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vec3f&) const = default;
};

struct MeshData {
    std::vector<Vec3f> vertices;
    std::vector<int> triangles;  // clockwise in (x, y) with y up, as the outline after Normalize
    std::vector<Vec2f> uv;       // one per vertex
    Vec2f boundsMin;             // recalculated with the mesh; zero for an empty one
    Vec2f boundsMax;

    size_t TriangleCount() const { return triangles.size() / 3; }
    bool Empty() const { return triangles.empty(); }
};

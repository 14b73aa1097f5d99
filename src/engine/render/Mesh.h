// Mesh: vertices (x, y, z in the object's space), triangle indices, UVs and optional colours.
#pragma once
#include <vector>

#include "base/Vec2.h"
#include "engine/render/Color.h"
#include "engine/scene/Vec3.h"

namespace engine {

class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle
    std::vector<Vec2> uv;        // one per vertex or empty; v up (0 at the picture's bottom)
    std::vector<Color> colors;   // one per vertex or empty (white)

    void Clear() {
        vertices.clear();
        triangles.clear();
        uv.clear();
        colors.clear();
    }
    size_t GetTriangleCount() const { return triangles.size() / 3; }
    // Nothing to compute for 2D drawing; kept for code that asks for it after building a mesh.
    void RecalculateNormals() {}
    void RecalculateBounds();
    Vec2 GetBoundsMin() const { return boundsMin; }
    Vec2 GetBoundsMax() const { return boundsMax; }
    // Every index in range and a whole number of triangles.
    bool IsValid() const;

private:
    Vec2 boundsMin, boundsMax;
};

}  // namespace engine

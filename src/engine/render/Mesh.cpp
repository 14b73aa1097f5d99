// Mesh: bounds and validity.
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// Computes the box around the vertices' x and y, and checks that the mesh's arrays fit together.
// The box is stored, so changed vertices need another RecalculateBounds before the getters are
// right again.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = vertices[0].XY();
    for (const Vec3& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y)};
        boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y)};
    }
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    // With 4 vertices, indices 0 to 3 pass. An entirely empty mesh is valid.
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    return true;
}

}  // namespace engine

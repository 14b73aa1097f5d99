// AdvancedTriangulator: hands an outline with holes to the triangulation chain (triangulate/FallbackChain)
// and turns its triangles back into a mesh with UVs, so every polygon of three or more outline points gets
// a mesh.
#pragma once
#include <vector>

#include "base/Vec2.h"
#include "geometry/MeshData.h"
#include "triangulate/CdtSweep.h"

class AdvancedTriangulator {
public:
    // The triangulation input: rings as (x, y, 0) vertices with one UV per vertex.
    struct Polygon {
        std::vector<Vec3f> outside;
        std::vector<std::vector<Vec3f>> holes;
        std::vector<Vec2> outsideUVs;
        std::vector<std::vector<Vec2>> holesUVs;

        // The UV of the input vertex nearest pos (outline first, then holes; the first wins ties).
        Vec2 ClosestUV(Vec3f pos) const;
    };

    static MeshData CreateMesh(const Polygon& polygon);
    // The mesh of triangles already made: codes index the polygon's vertices (outline, then each hole),
    // three per triangle, clockwise in y-up space.
    static MeshData CreateMesh(const Polygon& polygon, const std::vector<int>& codes);
    // The first three outline vertices as one triangle.
    static MeshData CreateTriangle(const Polygon& polygon);
    // Triangulator points (x, -y) for the vertices; each one's code is its index in codeToPosition,
    // which gets the vertex appended.
    static std::vector<tri::Point> ConvertPoints(const std::vector<Vec3f>& points,
                                                 std::vector<Vec3f>& codeToPosition);
    static MeshData CreateMesh(std::vector<Vec3f> vertices, std::vector<int> indices, std::vector<Vec2> uv);
};

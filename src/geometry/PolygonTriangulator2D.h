// PolygonTriangulator2D: a Polygon into a render mesh: near-coincident points pulled apart, rings made
// clockwise, UVs from the UV scale (the local origin maps to the texture centre).
#pragma once
#include "geometry/MeshData.h"
#include "geometry/Polygon.h"

class PolygonTriangulator2D {
public:
    // Outline points closer than this count as coincident.
    static constexpr float kPrecision = 0.001f;

    // PreparePolygon on the outline and each hole, then TriangulateAdvanced. Moves points in place.
    static MeshData Triangulate(Polygon& polygon, Vec2 uvScale, float precision = kPrecision);
    // Separates points of the polygon's own outline closer than precision (holes are prepared on their own).
    static void PreparePolygon(Polygon& polygon, float precision = kPrecision);
    static MeshData TriangulateAdvanced(Polygon& polygon, Vec2 uvScale);
    // The mesh of triangles made elsewhere (indices into points, three per triangle, counter-clockwise),
    // with the same UVs and winding as Triangulate gives.
    static MeshData FromTriangles(const std::vector<Vec2>& points, const std::vector<int>& counterClockwise,
                                  Vec2 uvScale);
};

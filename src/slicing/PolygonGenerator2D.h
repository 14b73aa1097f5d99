// PolygonGenerator2D: writes a piece's outline and holes into its polygon collider, and builds its
// render mesh by triangulation.
#pragma once
#include <memory>

#include "geometry/MeshData.h"
#include "geometry/Polygon.h"

namespace engine {
class GameObject;
class Mesh;
class PolygonCollider2D;
}  // namespace engine

class PolygonGenerator2D {
public:
    // polygon in the object's local space: path 0 the outline, path i hole i - 1. The object's polygon
    // collider is used, or one is added. Its offset is taken off so the collider lands on the polygon.
    static engine::PolygonCollider2D* GenerateCollider(engine::GameObject& object, const Polygon& polygon);
    // Triangulates polygon (local space; its points may be nudged apart in place) into the object's
    // MeshFilter, adding a MeshFilter and MeshRenderer when missing. UVs: (x / uvScale.x + 0.5,
    // y / uvScale.y + 0.5). A polygon the triangulator cannot take still gets a fan of its outline, so a
    // piece never goes invisible. Answers the mesh (nullptr for an outline under 3 points).
    static std::shared_ptr<engine::Mesh> GenerateMesh(engine::GameObject& object, Polygon& polygon,
                                                      Vec2 uvScale);
    // The mesh alone, with the same fallback.
    static std::shared_ptr<engine::Mesh> CreateMesh(Polygon& polygon, Vec2 uvScale);
    // GenerateMesh of the object's collider shape. A polygon collider's own triangles are used when its
    // paths are fine, so a piece is triangulated once for its fixtures and its mesh. nullptr without a
    // collider.
    static std::shared_ptr<engine::Mesh> GenerateMeshFromCollider(engine::GameObject& object, Vec2 uvScale);
};

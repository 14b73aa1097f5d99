// PolygonGenerator2D: collider paths and triangulated meshes for pieces.
#include "slicing/PolygonGenerator2D.h"

#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "geometry/PolygonTriangulator2D.h"
#include "slicing/ColliderPolygons.h"

using namespace engine;

namespace {

// Turns a piece polygon in local space into a polygon collider and a render mesh. GenerateCollider
// writes the rings as paths and swaps in mended ones when the shape is refused. Mesh building goes
// through CreateMesh, which triangulates and falls back to FanOutline, and SetMesh, which hands
// the result to the object. GenerateMeshFromCollider skips triangulation when the collider already
// has triangles, so it should run after the collider has its final paths.
std::vector<Vec2> PathOf(const Polygon& ring, Vec2 offset) {
    std::vector<Vec2> out;
    out.reserve(ring.Points().size());
    for (const Vector2fRef& p : ring.Points()) out.push_back(Vec2{p->vector.x, p->vector.y} - offset);
    return out;
}

// Outline fan: the last resort when triangulation gives nothing; holes are covered, but the piece shows.
void FanOutline(const Polygon& polygon, Vec2 uvScale, Mesh& mesh) {
    const PointList& pts = polygon.Points();
    mesh.Clear();
    for (const Vector2fRef& p : pts) {
        mesh.vertices.push_back({p->vector.x, p->vector.y, 0});
        mesh.uv.push_back({p->vector.x / uvScale.x + 0.5f, p->vector.y / uvScale.y + 0.5f});
    }
    // Every triangle shares point 0: four points give (0,1,2) and (0,2,3).
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i)
        mesh.triangles.insert(mesh.triangles.end(), {0, i, i + 1});
}

std::shared_ptr<Mesh> ToMesh(MeshData data) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(data.vertices.size());
    for (const Vec3f& v : data.vertices) mesh->vertices.push_back({v.x, v.y, v.z});
    mesh->triangles = std::move(data.triangles);
    mesh->uv = std::move(data.uv);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// The renderer and filter are added even for a null mesh; in that case a mesh already in the
// filter stays.
std::shared_ptr<Mesh> SetMesh(GameObject& object, std::shared_ptr<Mesh> mesh) {
    if (!object.GetComponent<MeshRenderer>()) object.AddComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    if (!filter) filter = object.AddComponent<MeshFilter>();
    if (mesh) filter->SetMesh(mesh);
    return mesh;
}

}  // namespace

PolygonCollider2D* PolygonGenerator2D::GenerateCollider(GameObject& object, const Polygon& polygon) {
    auto* collider = object.GetComponent<PolygonCollider2D>();
    if (!collider) collider = object.AddComponent<PolygonCollider2D>();
    // The collider stays off while its paths are half written, and goes on again once the final
    // set is in place.
    collider->SetEnabled(false);
    // One path for the outline plus one per hole, so two holes make three paths.
    collider->SetPathCount(polygon.holesList.size() + 1);
    collider->SetPath(0, PathOf(polygon, collider->offset));
    for (size_t i = 0; i < polygon.holesList.size(); ++i)
        collider->SetPath(i + 1, PathOf(*polygon.holesList[i], collider->offset));
    // A piece the decomposer refuses would fall through everything: it gets mended paths instead.
    if (!collider->GetShapeError().empty()) {
        // The paths are read back with the offset already taken off, so the mended ones return in
        // the same space and must not be shifted again.
        std::vector<std::vector<Vec2>> paths;
        for (size_t i = 0; i < collider->GetPathCount(); ++i) paths.push_back(collider->GetPath(i));
        const PolygonDecomposer::CleanedResult mended = PolygonDecomposer::DecomposeCleaned(paths);
        // If mending fails or leaves nothing, the paths written above stay.
        if (mended.ok() && !mended.cleaned.empty()) {
            // The count may change here, after which path i need not be hole i - 1 any more.
            collider->SetPathCount(mended.cleaned.size());
            for (size_t i = 0; i < mended.cleaned.size(); ++i) collider->SetPath(i, mended.cleaned[i]);
        }
    }
    collider->SetEnabled(true);
    return collider;
}

std::shared_ptr<Mesh> PolygonGenerator2D::CreateMesh(Polygon& polygon, Vec2 uvScale) {
    if (polygon.Points().size() < 3) return nullptr;
    MeshData data = PolygonTriangulator2D::Triangulate(polygon, uvScale);
    if (!data.Empty()) return ToMesh(std::move(data));
    auto mesh = std::make_shared<Mesh>();
    FanOutline(polygon, uvScale, *mesh);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> PolygonGenerator2D::GenerateMesh(GameObject& object, Polygon& polygon, Vec2 uvScale) {
    return SetMesh(object, CreateMesh(polygon, uvScale));
}

std::shared_ptr<Mesh> PolygonGenerator2D::GenerateMeshFromCollider(GameObject& object, Vec2 uvScale) {
    auto* collider = object.GetComponent<PolygonCollider2D>();
    if (collider && ColliderPolygons::GetColliderType(object) == ColliderPolygons::ColliderType::Polygon &&
        !collider->GetTriangles().empty()) {
        std::vector<Vec2> points;
        points.reserve(collider->GetTotalPointCount());
        // The triangles index the points of all paths laid end to end: with a four-point path 0,
        // the first point of path 1 is index 4. The offset goes back on because stored paths lack
        // it.
        for (size_t i = 0; i < collider->GetPathCount(); ++i)
            for (Vec2 p : collider->GetPath(i)) points.push_back(p + collider->offset);
        return SetMesh(
            object, ToMesh(PolygonTriangulator2D::FromTriangles(points, collider->GetTriangles(), uvScale)));
    }
    // Other collider types, and polygon colliders without triangles, are turned into a polygon and
    // triangulated afresh. Without one the object is left untouched, with no renderer added.
    PolygonRef polygon = ColliderPolygons::CreateFromCollider(object);
    if (!polygon) return nullptr;
    return GenerateMesh(object, *polygon, uvScale);
}

// ColliderPolygons: collider readers and space changes.
#include "slicing/ColliderPolygons.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"
#include "geometry/MathHelper.h"

using namespace engine;

namespace {

// Turns 2D colliders into polygons and moves polygons between local and world space.
// CreateFromCollider picks a reader by collider type and returns local points with the collider
// offset passed along, while GetListFromCollider splits a multi-path collider into separate
// outlines already in world space. Convert does every space change by building a new polygon, so
// the source stays untouched.
PolygonRef Convert(const Polygon& polygon, const Affine& m) {
    auto result = Polygon::Make();
    result->pointsList->reserve(polygon.Points().size());
    for (const Vector2fRef& p : polygon.Points()) {
        // Points enter the matrix at z 0 and the resulting z is dropped, which keeps the outline
        // flat.
        Vec3 q = m.Apply({p->vector.x, p->vector.y, 0});
        result->AddPoint(q.x, q.y);
    }
    // Holes go through the same matrix recursively, so they stay aligned with their outline.
    for (const PolygonRef& hole : polygon.holesList) result->AddHole(Convert(*hole, m));
    return result;
}

}  // namespace

ColliderPolygons::ColliderType ColliderPolygons::GetColliderType(const GameObject& object) {
    // Component order decides: the first live collider of a known type wins, so a box listed
    // before a circle gives Box.
    for (const auto& c : object.GetAllComponents()) {
        if (c->IsDestroyRequested()) continue;
        if (dynamic_cast<const PolygonCollider2D*>(c.get())) return ColliderType::Polygon;
        if (dynamic_cast<const BoxCollider2D*>(c.get())) return ColliderType::Box;
        if (dynamic_cast<const CircleCollider2D*>(c.get())) return ColliderType::Circle;
        if (dynamic_cast<const CapsuleCollider2D*>(c.get())) return ColliderType::Capsule;
    }
    return ColliderType::None;
}

PolygonRef ColliderPolygons::CreateFromCollider(const GameObject& object) {
    return CreateFromCollider(object, GetColliderType(object));
}

PolygonRef ColliderPolygons::CreateFromCollider(const GameObject& object, ColliderType type) {
    switch (type) {
        case ColliderType::Polygon:
            return CreateFromPolygonCollider(object.GetComponent<PolygonCollider2D>());
        case ColliderType::Box:
            return CreateFromBoxCollider(object.GetComponent<BoxCollider2D>());
        case ColliderType::Circle:
            return CreateFromCircleCollider(object.GetComponent<CircleCollider2D>(), -1);
        case ColliderType::Capsule:
            return CreateFromCapsuleCollider(object.GetComponent<CapsuleCollider2D>(), -1);
        default:
            // Having no known collider gives null, whereas the readers below answer a null
            // collider with an empty polygon. Callers must therefore check for null as well as for
            // an empty outline.
            return nullptr;
    }
}

PolygonRef ColliderPolygons::CreateFromPolygonCollider(const PolygonCollider2D* collider) {
    if (!collider) return Polygon::Make();
    std::vector<std::vector<Vec2>> paths;
    paths.reserve(collider->GetPathCount());
    for (size_t i = 0; i < collider->GetPathCount(); ++i) paths.push_back(collider->GetPath(i));
    return Polygon::CreateFromPaths(paths, collider->offset);
}

PolygonRef ColliderPolygons::CreateFromBoxCollider(const BoxCollider2D* collider) {
    if (!collider) return Polygon::Make();
    return Polygon::CreateBox(collider->size, collider->offset);
}

PolygonRef ColliderPolygons::CreateFromCircleCollider(const CircleCollider2D* collider, int pointsCount) {
    if (!collider) return Polygon::Make();
    return Polygon::CreateCircle(collider->radius, collider->offset, pointsCount);
}

PolygonRef ColliderPolygons::CreateFromCapsuleCollider(const CapsuleCollider2D* collider, int pointsCount) {
    if (!collider) return Polygon::Make();
    // The capsule outline is built with the object's local x and y scale; a collider without an
    // object counts as scale 1.
    Vec3 s = collider->GetGameObject() ? collider->GetGameObject()->transform.GetLocalScale() : Vec3{1, 1, 1};
    return Polygon::CreateCapsule(collider->size, static_cast<int>(collider->direction), collider->offset,
                                  {s.x, s.y}, pointsCount);
}

PolygonList ColliderPolygons::GetListFromCollider(const GameObject& object) {
    PolygonList result;
    if (GetColliderType(object) != ColliderType::Polygon) return result;
    const auto* collider = object.GetComponent<PolygonCollider2D>();
    // Fewer than two paths means there is nothing to split, so the list stays empty. Callers can't
    // take an empty list to mean that the object has no collider.
    if (!collider || collider->GetPathCount() < 2) return result;

    const Vec2 offset = collider->offset;
    auto pathPolygon = [&](size_t i) {
        auto p = Polygon::Make();
        // The offset is added before any transform, because it is in the object's local space like
        // the path points.
        for (Vec2 v : collider->GetPath(i)) p->AddPoint(v + offset);
        return p;
    };
    // Outlines first (path 0, then every path outside it), then each hole to the outline holding it,
    // so a split keeps its holes.
    PolygonList outlines{pathPolygon(0)};
    PolygonList holes;
    // Path 0 is taken as an outline without a test, and the others are sorted against it. If path
    // 1 lies inside path 0 and path 2 lies beside it, outlines holds paths 0 and 2, and holes
    // holds path 1.
    for (size_t i = 1; i < collider->GetPathCount(); ++i) {
        auto p = pathPolygon(i);
        if (outlines[0]->PolyInPoly(*p))
            holes.push_back(p);
        else
            outlines.push_back(p);
    }
    for (const PolygonRef& hole : holes) {
        for (const PolygonRef& outline : outlines) {
            if (MathHelper::PolyInPoly(outline->Points(), hole->Points())) {
                outline->AddHole(hole);
                // Stopping at the first match gives a hole a single owner, even if several
                // outlines contain it.
                break;
            }
        }
    }
    const Affine m = object.transform.GetLocalToWorld();
    // Conversion waits until the holes are attached, so one call per outline carries them into
    // world space too.
    for (const PolygonRef& outline : outlines) result.push_back(Convert(*outline, m));
    return result;
}

PolygonRef ColliderPolygons::ToLocalSpace(const Polygon& polygon, const Transform& transform) {
    // Uses the inverse of the matrix in ToWorldSpace: for an unrotated, unscaled object at (3, 0),
    // world point (4, 0) becomes local (1, 0).
    return Convert(polygon, transform.GetWorldToLocal());
}

PolygonRef ColliderPolygons::ToWorldSpace(const Polygon& polygon, const Transform& transform) {
    return Convert(polygon, transform.GetLocalToWorld());
}

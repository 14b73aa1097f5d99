// ColliderPolygons: a scene object's 2D colliders read as kit polygons (in the object's local space, the
// collider's offset applied), and polygons moved between an object's local space and the world.
#pragma once
#include "geometry/Polygon.h"

namespace engine {
class GameObject;
class Transform;
class PolygonCollider2D;
class BoxCollider2D;
class CircleCollider2D;
class CapsuleCollider2D;
}  // namespace engine

class ColliderPolygons {
public:
    using ColliderType = Polygon::ColliderType;

    // The first supported collider on the object decides (polygon, box, circle, capsule), else None.
    static ColliderType GetColliderType(const engine::GameObject& object);
    // The object's collider as a polygon in its local space; nullptr for None.
    static PolygonRef CreateFromCollider(const engine::GameObject& object);
    static PolygonRef CreateFromCollider(const engine::GameObject& object, ColliderType type);
    // Path 0 is the outline, later paths inside it holes ("Path is not a hole" logged for others).
    // An empty polygon without a collider.
    static PolygonRef CreateFromPolygonCollider(const engine::PolygonCollider2D* collider);
    static PolygonRef CreateFromBoxCollider(const engine::BoxCollider2D* collider);
    // pointsCount below 1: Polygon::defaultCircleVerticesCount.
    static PolygonRef CreateFromCircleCollider(const engine::CircleCollider2D* collider, int pointsCount);
    static PolygonRef CreateFromCapsuleCollider(const engine::CapsuleCollider2D* collider, int pointsCount);
    // The separate solid outlines of a polygon collider of several paths, in world space, path 0 first;
    // empty for any other collider or a single path. Holes go with the outline that holds them.
    static PolygonList GetListFromCollider(const engine::GameObject& object);

    // New polygons (holes converted recursively); the input is untouched.
    static PolygonRef ToLocalSpace(const Polygon& polygon, const engine::Transform& transform);
    static PolygonRef ToWorldSpace(const Polygon& polygon, const engine::Transform& transform);
};
